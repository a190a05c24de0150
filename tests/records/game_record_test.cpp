/*
 * Checks reading a game's record from plain "key: value" text, writing it as JSON together with
 * the game's fingerprint, and reading that JSON back. Problems in the text come back as a list
 * while the good lines are still used; unusable JSON gives an empty optional.
 */
#include "records/game_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace candil {
namespace {

TEST(GameRecordTest, ReadsTheArchivistsKeysWithOrWithoutAccentsAndLongValues) {
  GameRecord record;
  record.title = "DEL JUEGO";
  const std::vector<std::string> problems = ReadRecordText(
      "# ficha\n"
      "título: La cueva\n"
      "autora: Ana\r\n"
      "año: 1992\n"
      "descripcion: Una cueva.\n"
      "  Con dos salidas.\n"
      "color: verde\n"
      "  sigue el color\n"
      "sin dos puntos\n"
      "portada: 3.gif\n",
      "ficha.txt", record);
  EXPECT_EQ(record.title, "La cueva");
  EXPECT_EQ(record.author, "Ana");
  EXPECT_EQ(record.year, "1992");
  EXPECT_EQ(record.description, "Una cueva.\nCon dos salidas.");
  EXPECT_EQ(record.cover, "3.gif");
  EXPECT_EQ(problems, (std::vector<std::string>{"ficha.txt line 7: unknown key: color",
                                                "ficha.txt line 8: a line that goes on from no key",
                                                "ficha.txt line 9: not \"key: value\""}));
}

TEST(GameRecordTest, TheJsonRecordReadsBackAndListsTheFiles) {
  GameRecord record;
  record.title = "La cueva";
  record.author = "Ana";
  record.release = "1.0";
  GameFingerprint print;
  print.files = {{"base.i", std::string(64, 'a'), 12}};
  print.id = "0123456789abcdef";
  const std::string text = RecordJson(record, print);
  const nlohmann::json json = nlohmann::json::parse(text);
  EXPECT_EQ(json["files"][0]["name"], "base.i");
  EXPECT_EQ(json["files"][0]["size"], 12);
  EXPECT_EQ(json["fingerprint"], "0123456789abcdef");

  const std::optional<GameRecord> back = ParseRecordJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, "La cueva");
  EXPECT_EQ(back->author, "Ana");
  EXPECT_EQ(back->release, "1.0");
  EXPECT_EQ(back->fingerprint, "0123456789abcdef");
  // Valid JSON is not enough: an array, an object with no format and one whose format is 3 are
  // refused too, without an exception.
  for (const char* junk : {"", "{", "[]", "{\"title\": \"x\"}", "{\"format\": 3}"}) {
    EXPECT_FALSE(ParseRecordJson(junk)) << junk;
  }
}

}  // namespace
}  // namespace candil
