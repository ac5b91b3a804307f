/*
 * Builds the lists of language and script states from the manager's enumerations and answers
 * lookups in them by id. Init gathers the ids first, then makes each missing state through a
 * virtual factory method and lets it read its defaults from the manager. Gets and sets share one
 * search template, with a remembered position for each list.
 */
#include "lsm_state.h"

#include "engine/app_lsm.h"

int CLSMLangState::Init(CAppLSM* manager) {
  const char* name = manager->GetDefaultKeyboardName(id_);
  keyboard_ = manager->GetKeyboardID(id_, name ? name : "");
  return 1;
}

int CLSMScriptState::Init(CAppLSM* manager) {
  size_ = static_cast<float>(manager->GetDefaultFontSize(id_));
  // A script without a default font keeps the empty name.
  if (const char* font = manager->GetDefaultFont(id_)) font_ = font;
  return 1;
}

CLSMState::~CLSMState() {
  // Release runs while the objects are still whole; the unique_ptrs delete them after this body.
  for (auto& s : languages_) s->Release();
  for (auto& s : scripts_) s->Release();
}

std::unique_ptr<CLSMLangState> CLSMState::CreateLanguageState(int id) { return std::make_unique<CLSMLangState>(id); }
std::unique_ptr<CLSMScriptState> CLSMState::CreateScriptState(int id) {
  return std::make_unique<CLSMScriptState>(id);
}

void CLSMState::Init() {
  // Without a manager both lists stay empty, so the setters find no state and stop before they
  // would use manager_.
  if (!manager_) return;
  std::vector<int> ids;
  // A lambda without captures can serve as a plain callback, so the vector travels through the
  // context pointer.
  auto collect = [](int id, const char*, void* context) {
    static_cast<std::vector<int>*>(context)->push_back(id);
    return 1;
  };
  manager_->EnumLanguages(collect, &ids);
  for (int id : ids) {
    bool known = false;
    for (auto& s : languages_) known = known || s->id_ == id;
    // Skipping known ids lets Init run again without resetting choices already made.
    if (known) continue;
    auto state = CreateLanguageState(id);
    state->Init(manager_);
    languages_.push_back(std::move(state));
  }
  ids.clear();
  manager_->EnumScripts(collect, &ids);
  for (int id : ids) {
    bool known = false;
    for (auto& s : scripts_) known = known || s->id_ == id;
    if (known) continue;
    auto state = CreateScriptState(id);
    state->Init(manager_);
    scripts_.push_back(std::move(state));
  }
}

namespace {

template <typename T>
T* Find(std::vector<std::unique_ptr<T>>& states, size_t& last, int id) {
  if (states.empty()) return nullptr;
  if (last < states.size() && states[last]->id_ == id) return states[last].get();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i]->id_ == id) {
      last = i;
      return states[i].get();
    }
  // The fallback leaves last alone, so it still marks a real match.
  return states.front().get();
}

}  // namespace

CLSMLangState* CLSMState::FindLanguage(int id) { return Find(languages_, lastLanguage_, id); }
CLSMScriptState* CLSMState::FindScript(int id) { return Find(scripts_, lastScript_, id); }

int CLSMState::GetLanguageKeyboard(int language) {
  CLSMLangState* s = FindLanguage(language);
  return s ? s->keyboard_ : 0;
}

void CLSMState::SetLanguageKeyboard(int language, int keyboard) {
  CLSMLangState* s = FindLanguage(language);
  if (s && manager_->IsKeyboardValid(language, keyboard)) s->keyboard_ = keyboard;
}

const char* CLSMState::GetScriptFont(int script) {
  CLSMScriptState* s = FindScript(script);
  return s ? static_cast<const char*>(s->font_) : "";
}

float CLSMState::GetScriptFontSize(int script) {
  CLSMScriptState* s = FindScript(script);
  return s ? s->size_ : 0;
}

void CLSMState::SetScriptFont(int script, const char* font) {
  CLSMScriptState* s = FindScript(script);
  if (s && font && manager_->IsFontOfScript(script, font)) s->font_ = font;
}

void CLSMState::SetScriptFontSize(int script, float size) {
  if (CLSMScriptState* s = FindScript(script)) s->size_ = size;
}
