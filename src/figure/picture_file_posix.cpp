// Writing the picture with POSIX files: mkstemp beside the target, fsync,
// then rename over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "figure/picture_file.h"
#include "platform/display/png_file.h"

namespace {

// Sends the picture down one of three routes that share one PNG writer: standard output for "-", a
// direct open for an existing target that is not a regular file, and otherwise a temporary file
// that takes the target's name only once complete. The first failure fills error, and later steps
// leave that text alone.
bool WriteTo(std::FILE* file, const std::string& name, const PalettePicture& picture,
             std::string& error) {
  return vpc::WritePalettePng(file, name, picture.width_px, picture.height_px, picture.indices,
                              picture.palette, error);
}

// umask can be read only by setting it, so the old mask is put back at once. A mask of 022 gives
// 0644.
mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WritePictureFile(const std::string& path, const PalettePicture& picture, std::string& error) {
  if (path == "-") return WriteTo(stdout, "standard output", picture, error);

  // Renaming over a device or pipe would replace it with a plain file, so such targets are written
  // in place.
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    const bool written = WriteTo(file, path, picture, error);
    if (std::fclose(file) != 0 && written) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    return written;
  }

  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  // Staying in the target's directory keeps the rename within one file system.
  std::string temporary = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool written = WriteTo(file, path, picture, error);
  // mkstemp creates the file as 0600, hence the change of mode.
  if (written && (fchmod(fd, CreationMode()) != 0 || fsync(fd) != 0)) {
    error = path + ": " + std::strerror(errno);
    written = false;
  }
  if (std::fclose(file) != 0 && written) {
    error = path + ": " + std::strerror(errno);
    written = false;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    written = false;
  }
  if (!written) unlink(temporary.c_str());
  return written;
}
