/*
 * Turns a name given by the user into the absolute path of a non-empty regular file, or throws
 * MdkError with a message built by CannotOpenMessage; a stream's address passes unchecked.
 */
#include "media/detail/media_path.h"

#include "platform/mdk_error.h"
#include "platform/media_player.h"

#include <filesystem>

std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
  std::string message = "Cannot open " + path + ": " + reason;
  // Every message ends in one full stop, so "No such file" gives "Cannot open /m/a.ogg: No such
  // file."
  if (!message.ends_with('.'))
    message += '.';
  return message;
}

std::string ResolveMediaPath(const std::string& fileName) {
  if (fileName.empty())
    throw MdkError("Cannot open media: no file name was given.");
  // A name cut short at a NUL byte would open some other file.
  if (fileName.find('\0') != std::string::npos)
    throw MdkError("Cannot open media: the file name contains a NUL byte.");
  if (IsStreamAddress(fileName))
    return fileName;
  std::error_code error;
  const std::string path = std::filesystem::absolute(fileName, error).string();
  if (error)
    throw MdkError(CannotOpenMessage(fileName, error.message()));
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before the error, since status sets the error for a missing file too.
  if (status.type() == std::filesystem::file_type::not_found)
    throw MdkError(CannotOpenMessage(path, "No such file"));
  if (error)
    throw MdkError(CannotOpenMessage(path, error.message()));
  if (status.type() == std::filesystem::file_type::directory)
    throw MdkError(CannotOpenMessage(path, "It is a directory"));
  // A pipe or a device would block the media layer's reader for good.
  if (status.type() != std::filesystem::file_type::regular)
    throw MdkError(CannotOpenMessage(path, "It is not a regular file"));
  // A size that cannot be read is let through; only a size read as zero is refused.
  if (std::filesystem::file_size(path, error) == 0 && !error)
    throw MdkError(CannotOpenMessage(path, "The file is empty"));
  return path;
}
