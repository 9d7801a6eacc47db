/*
 * Tests InspectModule, which reads a shared object's ELF headers to find its build id and reports
 * a fault for damaged or foreign files, by editing the bytes of the built foreign module at its
 * limits. LoadedEnd and WithoutSectionHeaders read the native ELF structures through ElfW, at the
 * platform's word size. Each edited copy is written to a temporary file and inspected. When no
 * fault is expected, the build id must equal the unedited file's.
 */
#include "app/module_check.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <functional>
#include <gtest/gtest.h>
#include <link.h>

namespace {

// Where the bytes that the loader maps end: past it lie only the sections
// and their headers.
qsizetype LoadedEnd(const QByteArray& elf) {
  // The bytes are copied rather than cast, because a QByteArray's data is not guaranteed to be
  // aligned for the header struct.
  ElfW(Ehdr) header;
  std::memcpy(&header, elf.constData(), sizeof header);
  qsizetype end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    // The i-th program header sits at e_phoff plus i times the header size. The result is the
    // largest offset plus file size over all loadable segments.
    std::memcpy(&segment, elf.constData() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD)
      end = std::max(end, qsizetype(segment.p_offset + segment.p_filesz));
  }
  return end;
}

// As a strip that drops the section headers leaves it: the loader needs none.
QByteArray WithoutSectionHeaders(QByteArray elf) {
  ElfW(Ehdr) header;
  std::memcpy(&header, elf.constData(), sizeof header);
  // Clears the offset, the count and the string table index together, so no field points at the
  // section headers that a cut removes.
  header.e_shoff = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  std::memcpy(elf.data(), &header, sizeof header);
  return elf;
}

// Edits of a real shared object (the test's stranger library) at the edges
// where a check reads one byte too many or too few.
TEST(ModuleCheck, ReadsTheBuildIdAndRefusesCutsAtTheirEdges) {
  QFile built(QStringLiteral(MDK_FOREIGN_MODULE));
  ASSERT_TRUE(built.open(QIODevice::ReadOnly));
  const QByteArray elf = built.readAll();
  const qsizetype loadedEnd = LoadedEnd(elf);
  ASSERT_GT(loadedEnd, 0);
  // The first case chops one byte from the end, so there must be bytes past the loaded end that
  // are not needed.
  ASSERT_LT(loadedEnd, elf.size()) << "nothing after the loaded bytes to cut";
  const ModuleInspection original = InspectModule(QFile::encodeName(built.fileName()));
  ASSERT_EQ(original.fault, ModuleFault::None) << ModuleFaultText(original);
  // 40 hex characters are 20 bytes.
  EXPECT_EQ(original.buildId.size(), 40u) << "a SHA-1 in hex: " << original.buildId;

  // Chopping one byte while the section headers remain is a truncation, and so is a cut inside the
  // ELF header. Once the section headers are gone, the file may end exactly at the loaded end but
  // not one byte before it.
  const struct {
    const char* name;
    std::function<QByteArray()> bytes;
    ModuleFault fault;
  } cases[] = {
      {"one byte short", [&] { return elf.chopped(1); }, ModuleFault::Truncated},
      {"cut within its ELF header", [&] { return elf.left(sizeof(ElfW(Ehdr)) - 1); },
       ModuleFault::Truncated},
      {"no section headers, cut right after its loaded bytes",
       [&] { return WithoutSectionHeaders(elf.left(loadedEnd)); }, ModuleFault::None},
      {"no section headers, cut one byte into its loaded bytes",
       [&] { return WithoutSectionHeaders(elf.left(loadedEnd - 1)); }, ModuleFault::Truncated},
      {"for another machine",
       [&] {
         QByteArray other = elf;
         // Raising e_machine by one marks the file as built for another architecture, which is
         // reported as not a library.
         ++other[offsetof(ElfW(Ehdr), e_machine)];
         return other;
       },
       ModuleFault::NotLibrary},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile edited(dir.filePath(QString::fromUtf8(c.name)));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // Each edited copy must be written with at least one byte.
    ASSERT_TRUE(edited.write(c.bytes()) > 0);
    edited.close();
    const ModuleInspection inspection = InspectModule(QFile::encodeName(edited.fileName()));
    EXPECT_EQ(inspection.fault, c.fault) << ModuleFaultText(inspection);
    if (c.fault == ModuleFault::None) {
      // The id must still be found without any section headers, so InspectModule cannot rely on
      // the section table to find it.
      EXPECT_EQ(inspection.buildId, original.buildId);
    }
  }
}

} // namespace
