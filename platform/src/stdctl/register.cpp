namespace platform::stdctl {
void RegisterClasses() {}
}  // namespace platform::stdctl
