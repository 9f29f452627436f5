namespace win32 {
void registerIphlpapiModule() {}
}  // namespace win32
