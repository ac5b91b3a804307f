namespace platform::dialog {
void RegisterClasses() {}
}  // namespace platform::dialog
