/*
 * Reads the window's back buffer into memory, turns the rows over and streams them through the PNG
 * encoder into a file. The pixels are fetched before the target is opened, so an empty size leaves
 * an existing file alone. The call needs a current GL context.
 */
#include "platform/render/gl/GlScreenshot.h"

#include <epoxy/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/engine/FileKind.h"
#include "platform/engine/LogText.h"

namespace bd {

bool GlScreenshot::SavePng(int width, int height, const std::string& path, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the window has no drawable area";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed without padding: at GL's default alignment of 4, a width of 5 would take
    // 16 bytes a row, not 15, and overrun `pixels`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // A device or FIFO named as the target is refused on the opened descriptor, never written to.
    std::FILE* file = OpenRegularFileForWriting(path, WriteOpen::Replace, error);
    if (file == nullptr) {
        return false;
    }
    errno = 0;
    // The encoder's callback cannot report a failed write, so ferror is asked afterwards.
    const auto toFile = [](void* context, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
    };
    const bool encoded =
        stbi_write_png_to_func(toFile, file, width, height, 3, flipped.data(), static_cast<int>(row)) != 0;
    const bool written = encoded && std::ferror(file) == 0;
    const int writeError = errno;
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // which can itself fail.
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + Quoted(path) + (writeError != 0 ? std::string(": ") + std::strerror(writeError) : std::string());
        return false;
    }
    return true;
}

} // namespace bd
