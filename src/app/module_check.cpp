#include "app/module_check.h"

#include "platform/file_descriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The machine the launcher itself was built for; a module for any other
// would fail in the loader with a message that names none of the reasons.
#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
#elif defined(__powerpc__)
constexpr unsigned kMachine = EM_PPC;
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
#elif defined(__mips__)
constexpr unsigned kMachine = EM_MIPS;
#elif defined(__loongarch__)
constexpr unsigned kMachine = EM_LOONGARCH;
#else
#error "Add this machine's ELF e_machine value to module_check.cpp"
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);
using Note = ElfW(Nhdr);

// A note segment larger than this is no build id's: it is not read at all.
constexpr uint64_t kLargestNoteSegment = 64 * 1024;

bool Within(uint64_t offset, uint64_t count, uint64_t size) {
  return offset <= size && count <= size - offset;
}

enum class Read { Done, Short, Failed };

Read ReadAt(int fd, void* to, size_t count, uint64_t offset) {
  auto* bytes = static_cast<unsigned char*>(to);
  while (count > 0) {
    const ssize_t got = pread(fd, bytes, count, off_t(offset));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Read::Failed;
    if (got == 0)
      return Read::Short;
    bytes += got;
    count -= size_t(got);
    offset += uint64_t(got);
  }
  return Read::Done;
}

// The file's first page, read at once: a shared object's ELF header, program
// headers and notes all lie in it, so the whole check is one read.
class ModuleBytes {
public:
  ModuleBytes(int fd, uint64_t size) : fd_(fd), size_(size) {}

  Read ReadHead() {
    headSize_ = size_t(std::min<uint64_t>(size_, head_.size()));
    return ReadAt(fd_, head_.data(), headSize_, 0);
  }
  const unsigned char* Head() const { return head_.data(); }
  size_t HeadSize() const { return headSize_; }
  uint64_t Size() const { return size_; }

  // Callers have made sure that the range lies within the file.
  Read Copy(void* to, size_t count, uint64_t offset) const {
    if (Within(offset, count, headSize_)) {
      std::memcpy(to, head_.data() + offset, count);
      return Read::Done;
    }
    return ReadAt(fd_, to, count, offset);
  }

private:
  int fd_;
  uint64_t size_;
  std::array<unsigned char, 4096> head_{};
  size_t headSize_ = 0;
};

std::string Hex(const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * count);
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xf];
  }
  return text;
}

// The GNU build id among the notes of one PT_NOTE segment, empty when it has
// none. Names and descriptions are padded to the segment's alignment (8 for
// the property notes, 4 for the rest), as the loader reads them.
std::string BuildIdIn(const unsigned char* notes, size_t size, uint64_t alignment) {
  const uint64_t align = alignment == 8 ? 8 : 4;
  const auto padded = [align](uint64_t count) { return (count + align - 1) & ~(align - 1); };
  size_t at = 0;
  while (size - at >= sizeof(Note)) {
    Note note;
    std::memcpy(&note, notes + at, sizeof note);
    at += sizeof note;
    if (padded(note.n_namesz) > size - at)
      break;
    const unsigned char* name = notes + at;
    at += padded(note.n_namesz);
    if (note.n_descsz > size - at)
      break;
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == sizeof ELF_NOTE_GNU &&
        std::memcmp(name, ELF_NOTE_GNU, sizeof ELF_NOTE_GNU) == 0 && note.n_descsz > 0)
      return Hex(notes + at, note.n_descsz);
    at += size_t(std::min<uint64_t>(padded(note.n_descsz), size - at));
  }
  return {};
}

} // namespace

ModuleInspection InspectModule(const char* path) {
  ModuleInspection result;
  const auto fault = [&result](ModuleFault found, int error = 0) {
    result.fault = found;
    result.error = error;
    return result;
  };
  // Without blocking: a FIFO opened for reading would wait for a writer, and
  // the launcher holds the single-instance lock all the while.
  const FileDescriptor fd(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      return fault(ModuleFault::Missing);
    // What a socket answers to an open.
    if (error == ENXIO)
      return fault(ModuleFault::NotRegular);
    return fault(ModuleFault::Unreadable, error);
  }
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0)
    return fault(ModuleFault::Unreadable, errno);
  if (!S_ISREG(status.st_mode))
    return fault(ModuleFault::NotRegular);

  ModuleBytes bytes(fd.Get(), uint64_t(status.st_size));
  // A file that ends before fstat said it would is being cut as we read.
  const auto readFault = [&](Read read) {
    return read == Read::Short ? fault(ModuleFault::Truncated)
                               : fault(ModuleFault::Unreadable, errno);
  };
  if (const Read read = bytes.ReadHead(); read != Read::Done)
    return readFault(read);

  Header header{};
  const size_t have = std::min(bytes.HeadSize(), sizeof header);
  std::memcpy(&header, bytes.Head(), have);
  // A file that begins as an ELF file but ends within its header is a cut
  // copy of one; anything else is not a library at all.
  if (std::memcmp(header.e_ident, ELFMAG, std::min<size_t>(have, SELFMAG)) != 0)
    return fault(ModuleFault::NotLibrary);
  if (have < EI_NIDENT)
    return fault(ModuleFault::Truncated);
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kByteOrder ||
      header.e_ident[EI_VERSION] != EV_CURRENT)
    return fault(ModuleFault::NotLibrary);
  if (have < sizeof header)
    return fault(ModuleFault::Truncated);
  if (header.e_type != ET_DYN || header.e_machine != kMachine ||
      header.e_phentsize != sizeof(Segment) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return fault(ModuleFault::NotLibrary);

  // The section headers come last in the file, where the linker and strip put
  // them: a copy cut anywhere loses them, even one that still has all it maps.
  // (A file without any, as some strip options leave, says so with zeros.)
  if (header.e_shoff != 0) {
    if (header.e_shentsize != sizeof(SectionHeader))
      return fault(ModuleFault::NotLibrary);
    // With very many sections the count is kept elsewhere; one entry is there.
    const uint64_t sectionBytes =
        uint64_t(std::max<unsigned>(header.e_shnum, 1)) * sizeof(SectionHeader);
    if (!Within(header.e_shoff, sectionBytes, bytes.Size()))
      return fault(ModuleFault::Truncated);
  }

  std::vector<Segment> segments(header.e_phnum);
  const size_t segmentBytes = segments.size() * sizeof(Segment);
  if (!Within(header.e_phoff, segmentBytes, bytes.Size()))
    return fault(ModuleFault::Truncated);
  if (const Read read = bytes.Copy(segments.data(), segmentBytes, header.e_phoff);
      read != Read::Done)
    return readFault(read);

  // The loader maps each loadable segment from the file; a page of one that
  // lies past the end raises SIGBUS at its first touch, long after dlopen
  // could have said no. The other segments lie within those, or should.
  bool loads = false;
  for (const Segment& segment : segments) {
    loads = loads || segment.p_type == PT_LOAD;
    if (segment.p_filesz > 0 && !Within(segment.p_offset, segment.p_filesz, bytes.Size()))
      return fault(ModuleFault::Truncated);
  }
  if (!loads)
    return fault(ModuleFault::NotLibrary);

  std::vector<unsigned char> notes;
  for (const Segment& segment : segments) {
    if (segment.p_type != PT_NOTE || segment.p_filesz > kLargestNoteSegment)
      continue;
    notes.resize(size_t(segment.p_filesz));
    if (const Read read = bytes.Copy(notes.data(), notes.size(), segment.p_offset);
        read != Read::Done)
      return readFault(read);
    result.buildId = BuildIdIn(notes.data(), notes.size(), segment.p_align);
    if (!result.buildId.empty())
      break;
  }
  return result;
}

ModuleInspection CheckModule(const char* path, std::string_view expectedBuildId) {
  ModuleInspection inspection = InspectModule(path);
  if (inspection.fault == ModuleFault::None && inspection.buildId != expectedBuildId)
    inspection.fault = ModuleFault::ForeignBuild;
  return inspection;
}

std::string ModuleFaultText(const ModuleInspection& inspection) {
  switch (inspection.fault) {
  case ModuleFault::None:
    return {};
  case ModuleFault::Missing:
    return "is missing";
  case ModuleFault::NotRegular:
    return "is not a regular file";
  case ModuleFault::Unreadable:
    return std::string("cannot be read: ") + std::strerror(inspection.error);
  case ModuleFault::NotLibrary:
    return "is not a shared library for this machine";
  case ModuleFault::Truncated:
    return "is truncated";
  case ModuleFault::ForeignBuild:
    return "belongs to another build";
  }
  return {};
}
