// The forms a staged Hindi unit passes through, key by key (tables F1 to F7),
// in the HINtarv0 display code.
#pragma once

#include <string>
#include <vector>

namespace vorpel::staged {

// A unit and the forms of its steps (cells 1, 2, ... of the step forms).
struct FormRow {
  std::string unit;
  std::vector<std::string> forms;
};

// F5 gives cells 3 and 4 only; the others cells 1 onwards.
extern const std::vector<FormRow> kF1, kF2, kF3, kF4, kF5, kF6, kF7;

const FormRow* Find(const std::string& unit, const std::vector<FormRow>& table);

}  // namespace vorpel::staged
