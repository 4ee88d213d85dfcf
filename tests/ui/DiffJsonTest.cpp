// The JSON form of varned-cli diff read back by a JSON reader, as a script reads it: valid
// JSON, the code page's letters in UTF-8, and the same facts as the text form.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "cli/CommandLine.h"
#include "support/SampleFolder.h"

namespace varn::test {
namespace {

TEST(DiffJsonTest, ReadsBackWithTheSameFacts) {
  SampleFolder sample;
  // A display name with a letter of the code page, and a value with a backslash.
  std::string names = sample.Read("game/DEMO_gl_str.txt");
  names.replace(names.find("Grain Barge"), 11, "Gr\xE4in Barge");
  sample.Write("game/DEMO_gl_str.txt", names);
  std::string troops = sample.Read("game/DEMO_units.txt");
  troops.replace(troops.find(" COST 12"), 8, " COST 1\\2");
  sample.Write("game/DEMO_units.txt", troops);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCommandLine({"diff", "projects/demo.vep", "--format", "json"}, out, err), 1)
      << err.str();

  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = document.object();
  EXPECT_EQ(root[QStringLiteral("added")].toInt(), 4);
  EXPECT_EQ(root[QStringLiteral("changed")].toInt(), 2);
  EXPECT_EQ(root[QStringLiteral("filesChanged")].toInt(), 4);
  const QJsonArray files = root[QStringLiteral("files")].toArray();
  QJsonObject units;
  QJsonObject text;
  for (const auto& file : files) {
    const QString name = file.toObject()[QStringLiteral("file")].toString();
    if (name == QStringLiteral("DEMO_units.txt")) units = file.toObject();
    if (name == QStringLiteral("DEMO_textdb.txt")) text = file.toObject();
  }
  EXPECT_EQ(text[QStringLiteral("linesAdded")].toInt(), 1);
  const QJsonArray entries = units[QStringLiteral("entries")].toArray();
  ASSERT_EQ(entries.size(), 2);
  const QJsonObject scout = entries[0].toObject();
  EXPECT_EQ(scout[QStringLiteral("entry")].toString(), QStringLiteral("UNIT_SCOUT"));
  EXPECT_EQ(scout[QStringLiteral("change")].toString(), QStringLiteral("changed"));
  const QJsonObject cost = scout[QStringLiteral("fields")].toArray()[0].toObject();
  EXPECT_EQ(cost[QStringLiteral("field")].toString(), QStringLiteral("COST"));
  EXPECT_EQ(cost[QStringLiteral("old")].toArray()[0].toString(), QStringLiteral("15"));
  EXPECT_EQ(cost[QStringLiteral("new")].toArray()[0].toString(), QStringLiteral("1\\2"));
  const QJsonObject barge = entries[1].toObject();
  EXPECT_EQ(barge[QStringLiteral("change")].toString(), QStringLiteral("added"));
  EXPECT_EQ(barge[QStringLiteral("displayName")].toString(),
            QString::fromUtf8("Gr\xC3\xA4in Barge"));
}

}  // namespace
}  // namespace varn::test
