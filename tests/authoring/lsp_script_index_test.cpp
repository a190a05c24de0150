#include "authoring/lsp_script_index.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(ScriptIndexTest, ItemsTakeTheirRolesFromTheCommandTable) {
  const std::string bytes =
      "SI=, \"PILA.G\", 1, 0, arranque\r\nSI=, \"PUNTOS\", 2, fin\r\n"
      "\xAD/ comentario\r\nE, \"PILA.T2\", 3\r\n";
  const ScriptIndex index = IndexScript(bytes);
  std::vector<std::pair<Text, ItemRole>> parameters;
  for (const ScriptItem& item : index.items) {
    if (item.parameter != nullptr) parameters.emplace_back(item.value, item.parameter->role);
  }
  // The element number only after a PILA. register, the number only after a numbered form.
  const std::vector<std::pair<Text, ItemRole>> expected = {
      {"PILA.G", ItemRole::kRegister}, {"1", ItemRole::kRegisterIndex},
      {"0", ItemRole::kValue},         {"arranque", ItemRole::kLabel},
      {"PUNTOS", ItemRole::kRegister}, {"2", ItemRole::kValue},
      {"fin", ItemRole::kLabel},       {"PILA.T2", ItemRole::kPrintForm},
      {"3", ItemRole::kPrintNumber}};
  EXPECT_EQ(parameters, expected);
  const ScriptItem& register_item = index.items[1];
  EXPECT_EQ(bytes.substr(register_item.begin, register_item.end - register_item.begin),
            "\"PILA.G\"");
  EXPECT_EQ(
      bytes.substr(register_item.value_begin, register_item.value_end - register_item.value_begin),
      "PILA.G");
  EXPECT_FALSE(index.cut_short);
}

TEST(ScriptIndexTest, TheFirstLabelItemFromTheTopIsTheLabel) {
  // A label item as a text of E is found by the search like one on its own line.
  const std::string bytes = "E, \".fin.\"\r\nSALTA, fin\r\n.fin.\r\n";
  const ScriptIndex index = IndexScript(bytes);
  ASSERT_EQ(index.labels.count("fin"), 1u);
  EXPECT_EQ(index.labels.at("fin"), 1u);
}

TEST(ScriptIndexTest, ACommandCutShortKeepsWhatWasRead) {
  const ScriptIndex index = IndexScript("SALTA, fin\r\nPREGUNTA, \"X\"");
  EXPECT_TRUE(index.cut_short);
  EXPECT_EQ(index.items.size(), 4u);
}

}  // namespace
}  // namespace candil
