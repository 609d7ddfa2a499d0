#pragma once

namespace memoral {

// Sets up libxml2 and registers the "windows-1251" (and "cp1251") input encoding built on
// this program's codec. Unlike the system's converter it takes 0x98 (as U+0098), which
// files written elsewhere may hold raw. Safe from any thread; only the first call works.
void RegisterCp1251XmlEncoding();

} // namespace memoral
