// The tables of the staged checking of Hindi units: the unit sets S1 to S10,
// the history set H1, and the forms a staged unit passes through after each
// of its keys (tables F1 to F7), in the HINtarv0 display code.
#pragma once

#include <string>
#include <vector>

namespace vorpel::staged {

// A unit and the forms of its steps (cells 1, 2, ... of the step forms).
struct FormRow {
  std::string unit;
  std::vector<std::string> forms;
};

extern const std::vector<std::string> kS1, kS2, kS3, kS4, kS5, kS6, kS7, kS8, kS9, kS10, kH1;
// F5 gives cells 3 and 4 only; the others cells 1 onwards.
extern const std::vector<FormRow> kF1, kF2, kF3, kF4, kF5, kF6, kF7;

bool In(const std::string& unit, const std::vector<std::string>& set);
const FormRow* Find(const std::string& unit, const std::vector<FormRow>& table);

}  // namespace vorpel::staged
