// The interfaces between the editor, the manager and the filters are called by
// slot: a declaration moved by one place would call the wrong operation in a
// library built against the other order. These tests pin every slot named in the
// interface tables.
#include <gtest/gtest.h>

#include <cstring>

#include "filters/filter_objects.h"
#include "filters/import_export_manager.h"
#include "filters/import_sink.h"

namespace {

// The vtable slot (from 1) of a virtual member function under the Itanium ABI:
// its pointer holds the byte offset in the vtable plus one.
template <class F>
long Slot(F f) {
  // Under this ABI a pointer to a member function is two words: the function part and an
  // adjustment of the object pointer. A target with another size of pointer stops the build here
  // instead of giving a meaningless slot.
  static_assert(sizeof(F) == 2 * sizeof(long));
  long raw[2];
  // No cast turns a member pointer into an integer, so its bytes are copied out. Only raw[0] is
  // used below.
  std::memcpy(raw, &f, sizeof raw);
  // The low bit is what tells a vtable offset from the address of an ordinary function. A failure
  // here is recorded but does not stop the helper, because gtest's ASSERT macros cannot be used in
  // a function that returns a value.
  EXPECT_EQ(raw[0] & 1, 1) << "not a virtual function";
  // With 8-byte pointers the fifth operation lies at offset 32 and raw[0] is 33, so (33 - 1) / 8 +
  // 1 gives 5.
  return (raw[0] - 1) / static_cast<long>(sizeof(void*)) + 1;
}

// Only addresses of members are taken, so the abstract class needs no implementation here. An
// operation added in the middle fails its successors too: one put in after GetScript would make
// InsertNewPara answer 9, so the first failing line shows where the order changed.
TEST(InterfaceSlots, ImportSink) {
  using S = ITextImportSink;
  EXPECT_EQ(Slot(&S::Release), 1);
  EXPECT_EQ(Slot(&S::GetImportFlags), 2);
  EXPECT_EQ(Slot(&S::InsertChars), 3);
  EXPECT_EQ(Slot(&S::ChangeAttribute), 4);
  EXPECT_EQ(Slot(&S::GetInsertLanguage), 5);
  EXPECT_EQ(Slot(&S::GetLanguage), 6);
  EXPECT_EQ(Slot(&S::GetScript), 7);
  EXPECT_EQ(Slot(&S::InsertNewPara), 8);
  EXPECT_EQ(Slot(&S::ResetAttributes), 9);
  EXPECT_EQ(Slot(&S::GetInsertPosition), 10);
  EXPECT_EQ(Slot(&S::ChangeLanguage), 11);
  EXPECT_EQ(Slot(&S::ChangeScript), 12);
  EXPECT_EQ(Slot(&S::ChangeAttrBold), 13);
  EXPECT_EQ(Slot(&S::ChangeAttrUnderline), 14);
  EXPECT_EQ(Slot(&S::ChangeAttrItalic), 15);
  EXPECT_EQ(Slot(&S::SetColor), 16);
  EXPECT_EQ(Slot(&S::SetFont), 17);
  EXPECT_EQ(Slot(&S::GetScriptForFontName), 18);
  EXPECT_EQ(Slot(&S::FC2SC), 19);
  EXPECT_EQ(Slot(&S::GetLanguageByName), 20);
  EXPECT_EQ(Slot(&S::SetHyperlink), 21);
  EXPECT_EQ(Slot(&S::GetSelectionStart), 22);
  EXPECT_EQ(Slot(&S::GetSelectionEnd), 23);
  EXPECT_EQ(Slot(&S::AttributesChanged), 24);
  EXPECT_EQ(Slot(&S::ApplyAttributes), 25);
  EXPECT_EQ(Slot(&S::SetFileName), 26);
  EXPECT_EQ(Slot(&S::GetFontName), 27);
  EXPECT_EQ(Slot(&S::GetAppliedScript), 28);
  // This is the sink's last slot: its destructor is protected and not virtual, so it takes no
  // place in the vtable.
  EXPECT_EQ(Slot(&S::SetACIIText), 29);
}

// Slot deduces the pointer type from the name alone, so an operation's name must stay unique in
// its class; with an overload the call would not compile.
TEST(InterfaceSlots, ImportObject) {
  using I = IImportBase;
  EXPECT_EQ(Slot(&I::Go), 1);
  EXPECT_EQ(Slot(&I::PromptWarningOnImport), 2);
  EXPECT_EQ(Slot(&I::ChangeAttribute), 3);
  EXPECT_EQ(Slot(&I::InsertText), 4);
  EXPECT_EQ(Slot(&I::InitImport), 5);
  EXPECT_EQ(Slot(&I::UnInitImport), 6);
  // C++ gives no pointer to a destructor, so the virtual one that follows cannot be checked this
  // way. It fills two vtable entries under this ABI, so an operation declared after it would land
  // in slot 10, not 9.
  EXPECT_EQ(Slot(&I::SetLog), 7);
}

TEST(InterfaceSlots, ExportObject) {
  using E = IExport;
  EXPECT_EQ(Slot(&E::InitExport), 1);
  EXPECT_EQ(Slot(&E::UnInitExport), 2);
  EXPECT_EQ(Slot(&E::EndExport), 3);
  EXPECT_EQ(Slot(&E::NeedsFC), 4);
  EXPECT_EQ(Slot(&E::HandlesAttributes), 5);
  EXPECT_EQ(Slot(&E::SwapBytes), 6);
  EXPECT_EQ(Slot(&E::GetUTF8Length), 7);
  EXPECT_EQ(Slot(&E::WriteBytes), 8);
  EXPECT_EQ(Slot(&E::WriteWide), 9);
  EXPECT_EQ(Slot(&E::Write), 10);
  EXPECT_EQ(Slot(&E::WriteSignature), 11);
  EXPECT_EQ(Slot(&E::WriteText), 12);
  EXPECT_EQ(Slot(&E::WriteNewPara), 13);
  EXPECT_EQ(Slot(&E::WriteColor), 14);
  EXPECT_EQ(Slot(&E::WriteFont), 15);
  EXPECT_EQ(Slot(&E::WriteSize), 16);
  EXPECT_EQ(Slot(&E::WriteLanguage), 17);
  EXPECT_EQ(Slot(&E::WriteLanguageID), 18);
  // Checking both ends of the run 19 to 25 is enough to show that no placeholder between them was
  // dropped or added.
  EXPECT_EQ(Slot(&E::Reserved19), 19);
  EXPECT_EQ(Slot(&E::Reserved25), 25);
  EXPECT_EQ(Slot(&E::WriteBold), 26);
  EXPECT_EQ(Slot(&E::WriteItalic), 27);
  EXPECT_EQ(Slot(&E::WriteUnderline), 28);
  EXPECT_EQ(Slot(&E::WriteStrikeOut), 29);
  // This also covers Reserved30 and Reserved31: without one of them WriteAlignment would answer
  // 31.
  EXPECT_EQ(Slot(&E::WriteAlignment), 32);
  EXPECT_EQ(Slot(&E::WriteParaIndent), 34);
  EXPECT_EQ(Slot(&E::Reserved41), 41);
  EXPECT_EQ(Slot(&E::WriteBullets), 42);
  EXPECT_EQ(Slot(&E::WriteHyperLink), 43);
  EXPECT_EQ(Slot(&E::WritePFRHeader), 44);
  EXPECT_EQ(Slot(&E::Reserved45), 45);
  EXPECT_EQ(Slot(&E::SetLog), 46);
  EXPECT_EQ(Slot(&E::AddUsedFont), 47);
  EXPECT_EQ(Slot(&E::WriteImage), 48);
}

// Related operations must stay where they are, however scattered: moving CreateMemTextExport from
// 28 to sit beside CreateMemExport at 14 would push slots 15 to 27 on by one.
TEST(InterfaceSlots, Manager) {
  using M = tagIImportExportManager;
  EXPECT_EQ(Slot(&M::Init), 1);
  EXPECT_EQ(Slot(&M::UnInit), 2);
  EXPECT_EQ(Slot(&M::CreateImportFilter), 3);
  EXPECT_EQ(Slot(&M::CreateExportFilter), 4);
  EXPECT_EQ(Slot(&M::LoadFilters), 5);
  EXPECT_EQ(Slot(&M::CreateImportFilterForFile), 6);
  EXPECT_EQ(Slot(&M::DestroyImportFilter), 7);
  EXPECT_EQ(Slot(&M::DestroyExportFilter), 8);
  EXPECT_EQ(Slot(&M::EnumExportFilters), 9);
  EXPECT_EQ(Slot(&M::EnumImportFilters), 10);
  EXPECT_EQ(Slot(&M::IsFiltersPresent), 11);
  EXPECT_EQ(Slot(&M::IsFilterPresent), 12);
  EXPECT_EQ(Slot(&M::CreateMemImport), 13);
  EXPECT_EQ(Slot(&M::CreateMemExport), 14);
  EXPECT_EQ(Slot(&M::GetFilterCaps), 15);
  EXPECT_EQ(Slot(&M::GetFilterFormat), 16);
  EXPECT_EQ(Slot(&M::CanExport), 17);
  EXPECT_EQ(Slot(&M::CanImport), 18);
  EXPECT_EQ(Slot(&M::GetFilterExtension), 19);
  EXPECT_EQ(Slot(&M::GetOpenFilterString), 20);
  EXPECT_EQ(Slot(&M::GetCurrentFilter), 21);
  EXPECT_EQ(Slot(&M::SetCurrentFilter), 22);
  EXPECT_EQ(Slot(&M::GetExportFilterID), 23);
  EXPECT_EQ(Slot(&M::GetImportFilterID), 24);
  EXPECT_EQ(Slot(&M::GetMailMessage), 25);
  EXPECT_EQ(Slot(&M::AskUserToContinueSaving), 26);
  EXPECT_EQ(Slot(&M::TellUserAboutTextFilter), 27);
  EXPECT_EQ(Slot(&M::CreateMemTextExport), 28);
  EXPECT_EQ(Slot(&M::GetFilterID), 29);
}

}  // namespace
