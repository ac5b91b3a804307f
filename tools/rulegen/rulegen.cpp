// rulegen <source> <rule file>: writes a Brenvol rule file from a readable
// table source.
//
//   steps <letters>            the conversion steps, first non-comment line
//   [TABLE]                    starts the rows of a table (DIRECT, PSEUDO, ...)
//   <key> <value>              one row; each is a quoted ASCII text ("dk",
//                              "\"" for a quote, "\\" for a backslash) or hex
//                              bytes joined by dots (CF.E8)
// A '#' outside a quoted text starts a comment. A key given twice stops the
// build: the rule file must say one thing per key.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "table_source.h"

#include "rule_marker.h"

namespace {

using tablesource::ParseField;

// Text of the rule file: its markup characters are written as entities.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == ' ') out += "&nbsp;";
    else out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rulegen <source> <rule file>\n";
    return 2;
  }
  tablesource::RowReader in(argv[1]);
  if (!in.Opened()) {
    std::cerr << "rulegen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string steps, table;
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> tables;
  std::map<std::string, std::map<std::string, std::string>> seen;
  std::vector<std::string> f;
  while (in.Next(&f)) {
    if (steps.empty()) {
      if (f.size() != 2 || f[0] != "steps") return in.Fail("expected: steps <letters>");
      steps = f[1];
      continue;
    }
    if (f.size() == 1 && f[0].size() > 2 && f[0].front() == '[' && f[0].back() == ']') {
      table = f[0].substr(1, f[0].size() - 2);
      if (!tables.count(table)) order.push_back(table);
      tables[table];
      continue;
    }
    if (table.empty()) return in.Fail("a row before any [TABLE]");
    if (f.size() != 2) return in.Fail("a row is a key and a value");
    std::string key, value;
    if (!ParseField(f[0], &key) || !ParseField(f[1], &value) || key.empty() || value.empty())
      return in.Fail("bad key or value");
    if (seen[table].count(key)) return in.Fail("key given twice: " + f[0]);
    seen[table][key] = value;
    tables[table].emplace_back(key, value);
  }
  if (steps.empty()) return in.Fail("no steps line");
  std::ofstream out(argv[2], std::ios::binary);
  out << kRuleMarker << "<HEAD>\n<STEPS>" << steps << "</STEPS>\n";
  for (const std::string& name : order) {
    const auto& rows = tables[name];
    out << "<" << name << ">\n<ROWS>" << rows.size() << "</ROWS>\n";
    for (const auto& [key, value] : rows)
      out << "<P><I>" << Escape(key) << "</I><O>" << Escape(value) << "</O></P>\n";
    out << "</" << name << ">\n";
  }
  out << "</HEAD>\n";
  if (!out) {
    std::cerr << "rulegen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
