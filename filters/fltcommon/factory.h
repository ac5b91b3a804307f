// The filter libraries' factories answer null instead of letting an allocation
// failure out through a C export.
#pragma once

template <class F>
auto MakeOrNull(F&& make) noexcept -> decltype(make()) {
  try {
    return make();
  } catch (...) {
    return nullptr;
  }
}
