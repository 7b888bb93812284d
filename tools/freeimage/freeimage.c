/* freeimage.dll: the image library's entry points that Corvane calls, on
 * stb_image (reading BMP, PNG, JPEG, GIF, PSD and binary PGM/PPM) and
 * stb_image_write (writing BMP, PNG, JPEG and TGA).
 *
 * Images are device-independent bitmaps as the library keeps them: a
 * BITMAPINFOHEADER, a colour table for 8 bits, and bottom-up rows of BGR or
 * BGRA padded to 4 bytes.  Grey images load as 8 bits with a grey table,
 * images with alpha as 32 bits, the others as 24 bits.
 *
 * Every handle handed in is looked up among the live ones first: an unknown
 * image or stream (0, freed, or any other number) gets the call's failure
 * answer instead of being dereferenced. */
#include <windows.h>

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_NO_HDR
#define STBI_NO_PIC
#define STBI_NO_TGA
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

/* The image library's format codes. */
enum {
  FIF_UNKNOWN = -1,
  FIF_BMP = 0,
  FIF_JPEG = 2,
  FIF_PGMRAW = 12,
  FIF_PNG = 13,
  FIF_PPMRAW = 15,
  FIF_TARGA = 17,
  FIF_PSD = 20,
  FIF_GIF = 25,
};

/* Save flags of JPEG: a quality from 1 to 100 in the low bits, or one of
 * the named qualities. */
enum {
  JPEG_QUALITYSUPERB = 0x80,
  JPEG_QUALITYGOOD = 0x0100,
  JPEG_QUALITYNORMAL = 0x0200,
  JPEG_QUALITYAVERAGE = 0x0400,
  JPEG_QUALITYBAD = 0x0800,
};

/* No image larger than this many bytes of rows is made. */
#define MAX_IMAGE_BYTES (256u << 20)

/* A node of a list of live handles: the first member of each handle. */
typedef struct Live {
  struct Live* next;
} Live;

typedef struct FIBITMAP {
  Live live;
  BITMAPINFOHEADER header; /* followed by the colour table: one BITMAPINFO */
  RGBQUAD palette[256];
  BYTE* bits;
  BOOL transparent;
} FIBITMAP;

typedef struct FIMEMORY {
  Live live;
  BYTE* data;
  DWORD size;
} FIMEMORY;

static Live* liveImages;
static Live* liveStreams;
static CRITICAL_SECTION lock;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) InitializeCriticalSection(&lock);
  if (reason == DLL_PROCESS_DETACH) DeleteCriticalSection(&lock);
  return TRUE;
}

static void enlist(Live** list, Live* node) {
  EnterCriticalSection(&lock);
  node->next = *list;
  *list = node;
  LeaveCriticalSection(&lock);
}

static BOOL listed(Live* const* list, const void* node) {
  BOOL found = FALSE;
  EnterCriticalSection(&lock);
  for (const Live* p = *list; p && !found; p = p->next) found = (const void*)p == node;
  LeaveCriticalSection(&lock);
  return node && found;
}

static void delist(Live** list, Live* node) {
  EnterCriticalSection(&lock);
  for (Live** p = list; *p; p = &(*p)->next)
    if (*p == node) {
      *p = node->next;
      break;
    }
  LeaveCriticalSection(&lock);
}

static BOOL isLiveImage(FIBITMAP* dib) { return listed(&liveImages, dib); }

static BOOL isLiveStream(FIMEMORY* stream) { return listed(&liveStreams, stream); }

static DWORD rowBytes(const FIBITMAP* dib) {
  return ((DWORD)dib->header.biWidth * dib->header.biBitCount + 31) / 32 * 4;
}

/* A new image of that size and depth (8, 24 or 32 bits), its rows zeroed;
 * NULL when it would be too large or memory runs out. */
static FIBITMAP* newImage(int width, int height, int bitCount) {
  if (width <= 0 || height <= 0) return NULL;
  unsigned long long pitch = ((unsigned long long)width * bitCount + 31) / 32 * 4;
  if (pitch * (unsigned long long)height > MAX_IMAGE_BYTES) return NULL;
  FIBITMAP* dib = calloc(1, sizeof *dib);
  if (!dib) return NULL;
  dib->bits = calloc((size_t)(pitch * height), 1);
  if (!dib->bits) {
    free(dib);
    return NULL;
  }
  BITMAPINFOHEADER* h = &dib->header;
  h->biSize = sizeof *h;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = (WORD)bitCount;
  h->biCompression = BI_RGB;
  h->biSizeImage = (DWORD)(pitch * height);
  h->biXPelsPerMeter = h->biYPelsPerMeter = 2835; /* 72 dots an inch */
  h->biClrUsed = bitCount == 8 ? 256 : 0;
  enlist(&liveImages, &dib->live);
  return dib;
}

static void freeImage(FIBITMAP* dib) {
  delist(&liveImages, &dib->live);
  free(dib->bits);
  free(dib);
}

/* The format that a file's first bytes announce. */
static int formatOf(const BYTE* d, size_t n) {
  if (n >= 8 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return FIF_PNG;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return FIF_JPEG;
  if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0)) return FIF_GIF;
  if (n >= 4 && memcmp(d, "8BPS", 4) == 0) return FIF_PSD;
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return FIF_BMP;
  if (n >= 3 && d[0] == 'P' && (d[1] == '5' || d[1] == '6') && isspace(d[2]))
    return d[1] == '5' ? FIF_PGMRAW : FIF_PPMRAW;
  return FIF_UNKNOWN;
}

/* Decodes an image file held in memory that must be of format `fif`. */
static FIBITMAP* decode(int fif, const BYTE* data, size_t size) {
  if (fif == FIF_UNKNOWN || size > INT_MAX || formatOf(data, size) != fif) return NULL;
  int width, height, channels;
  if (!stbi_info_from_memory(data, (int)size, &width, &height, &channels)) return NULL;
  int wanted = channels == 1 ? 1 : channels == 3 ? 3 : 4;
  FIBITMAP* dib = newImage(width, height, wanted * 8);
  if (!dib) return NULL;
  int w, h, c;
  stbi_uc* pixels = stbi_load_from_memory(data, (int)size, &w, &h, &c, wanted);
  if (!pixels || w != width || h != height) {
    stbi_image_free(pixels);
    freeImage(dib);
    return NULL;
  }
  for (int i = 0; i < 256; ++i) {
    RGBQUAD grey = {(BYTE)i, (BYTE)i, (BYTE)i, 0};
    if (wanted == 1) dib->palette[i] = grey;
  }
  DWORD pitch = rowBytes(dib);
  for (int y = 0; y < height; ++y) {
    const stbi_uc* from = pixels + (size_t)y * width * wanted;
    BYTE* to = dib->bits + (size_t)(height - 1 - y) * pitch;
    for (int x = 0; x < width; ++x, from += wanted, to += wanted) {
      if (wanted == 1) {
        to[0] = from[0];
        continue;
      }
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      if (wanted == 4) to[3] = from[3];
    }
  }
  stbi_image_free(pixels);
  dib->transparent = wanted == 4;
  return dib;
}

/* A whole file's bytes (at most `limit`, or the whole file when 0); NULL
 * when it cannot be read.  The caller frees them. */
static BYTE* readFile(const char* name, size_t limit, size_t* size) {
  if (!name) return NULL;
  FILE* f = fopen(name, "rb");
  if (!f) return NULL;
  BYTE* data = NULL;
  size_t length = 0;
  if (fseek(f, 0, SEEK_END) == 0) {
    long end = ftell(f);
    if (end >= 0 && (unsigned long)end <= MAX_IMAGE_BYTES && fseek(f, 0, SEEK_SET) == 0) {
      length = limit && (size_t)end > limit ? limit : (size_t)end;
      data = malloc(length ? length : 1);
      if (data && fread(data, 1, length, f) != length) {
        free(data);
        data = NULL;
      }
    }
  }
  fclose(f);
  *size = length;
  return data;
}

int WINAPI FreeImage_GetFileType(const char* filename, int size) {
  (void)size;
  size_t n;
  BYTE* head = readFile(filename, 16, &n);
  int fif = head ? formatOf(head, n) : FIF_UNKNOWN;
  free(head);
  return fif;
}

FIBITMAP* WINAPI FreeImage_Load(int fif, const char* filename, int flags) {
  (void)flags;
  size_t n;
  BYTE* data = readFile(filename, 0, &n);
  FIBITMAP* dib = data ? decode(fif, data, n) : NULL;
  free(data);
  return dib;
}

BITMAPINFOHEADER* WINAPI FreeImage_GetInfoHeader(FIBITMAP* dib) {
  return isLiveImage(dib) ? &dib->header : NULL;
}

BITMAPINFO* WINAPI FreeImage_GetInfo(FIBITMAP* dib) {
  return isLiveImage(dib) ? (BITMAPINFO*)&dib->header : NULL;
}

BYTE* WINAPI FreeImage_GetBits(FIBITMAP* dib) { return isLiveImage(dib) ? dib->bits : NULL; }

unsigned WINAPI FreeImage_GetWidth(FIBITMAP* dib) {
  return isLiveImage(dib) ? (unsigned)dib->header.biWidth : 0;
}

void WINAPI FreeImage_Unload(FIBITMAP* dib) {
  if (isLiveImage(dib)) freeImage(dib);
}

BOOL WINAPI FreeImage_IsTransparent(FIBITMAP* dib) { return isLiveImage(dib) && dib->transparent; }

void WINAPI FreeImage_SetTransparent(FIBITMAP* dib, BOOL enabled) {
  if (isLiveImage(dib) && dib->header.biBitCount != 24) dib->transparent = enabled != 0;
}

/* A copy of the image at 24 or 32 bits: table colours looked up, alpha
 * dropped, or made opaque. */
static FIBITMAP* convert(FIBITMAP* dib, int bitCount) {
  if (!isLiveImage(dib)) return NULL;
  int width = dib->header.biWidth, height = dib->header.biHeight;
  FIBITMAP* out = newImage(width, height, bitCount);
  if (!out) return NULL;
  int from = dib->header.biBitCount / 8, to = bitCount / 8;
  DWORD inPitch = rowBytes(dib), outPitch = rowBytes(out);
  for (int y = 0; y < height; ++y) {
    const BYTE* s = dib->bits + (size_t)y * inPitch;
    BYTE* d = out->bits + (size_t)y * outPitch;
    for (int x = 0; x < width; ++x, s += from, d += to) {
      if (from == 1) {
        const RGBQUAD* q = &dib->palette[s[0]];
        d[0] = q->rgbBlue;
        d[1] = q->rgbGreen;
        d[2] = q->rgbRed;
      } else {
        memcpy(d, s, 3);
      }
      if (to == 4) d[3] = from == 4 ? s[3] : 255;
    }
  }
  out->transparent = to == 4 && dib->transparent;
  return out;
}

FIBITMAP* WINAPI FreeImage_ConvertTo24Bits(FIBITMAP* dib) { return convert(dib, 24); }

FIBITMAP* WINAPI FreeImage_ConvertTo32Bits(FIBITMAP* dib) { return convert(dib, 32); }

FIMEMORY* WINAPI FreeImage_OpenMemory(const BYTE* data, DWORD size) {
  /* The bytes are copied: the stream stays valid whatever becomes of the
   * caller's buffer. */
  if (size > MAX_IMAGE_BYTES || (size && !data)) return NULL;
  FIMEMORY* stream = calloc(1, sizeof *stream);
  if (!stream) return NULL;
  stream->data = malloc(size ? size : 1);
  if (!stream->data) {
    free(stream);
    return NULL;
  }
  if (size) memcpy(stream->data, data, size);
  stream->size = size;
  enlist(&liveStreams, &stream->live);
  return stream;
}

void WINAPI FreeImage_CloseMemory(FIMEMORY* stream) {
  if (!isLiveStream(stream)) return;
  delist(&liveStreams, &stream->live);
  free(stream->data);
  free(stream);
}

int WINAPI FreeImage_GetFileTypeFromMemory(FIMEMORY* stream, int size) {
  (void)size;
  return isLiveStream(stream) ? formatOf(stream->data, stream->size) : FIF_UNKNOWN;
}

FIBITMAP* WINAPI FreeImage_LoadFromMemory(int fif, FIMEMORY* stream, int flags) {
  (void)flags;
  return isLiveStream(stream) ? decode(fif, stream->data, stream->size) : NULL;
}

typedef struct {
  FILE* file;
  BOOL failed;
} Output;

static void writeOut(void* context, void* data, int size) {
  Output* out = context;
  if (size > 0 && fwrite(data, 1, (size_t)size, out->file) != (size_t)size) out->failed = TRUE;
}

static int jpegQuality(int flags) {
  int quality = flags & 0x7F;
  if (quality >= 1 && quality <= 100) return quality;
  if (flags & JPEG_QUALITYSUPERB) return 100;
  if (flags & JPEG_QUALITYGOOD) return 75;
  if (flags & JPEG_QUALITYNORMAL) return 50;
  if (flags & JPEG_QUALITYAVERAGE) return 25;
  if (flags & JPEG_QUALITYBAD) return 10;
  return 75;
}

BOOL WINAPI FreeImage_Save(int fif, FIBITMAP* dib, const char* filename, int flags) {
  if (!isLiveImage(dib) || !filename) return FALSE;
  if (fif != FIF_BMP && fif != FIF_PNG && fif != FIF_JPEG && fif != FIF_TARGA) return FALSE;
  /* Top-down RGB (RGBA when the image has alpha and the format keeps it). */
  int width = dib->header.biWidth, height = dib->header.biHeight;
  int channels = dib->header.biBitCount == 32 && fif != FIF_JPEG ? 4 : 3;
  FIBITMAP* wide = dib->header.biBitCount == 8 ? convert(dib, 24) : dib;
  BYTE* pixels = wide ? malloc((size_t)width * height * channels) : NULL;
  BOOL saved = FALSE;
  if (pixels) {
    int from = wide->header.biBitCount / 8;
    DWORD pitch = rowBytes(wide);
    for (int y = 0; y < height; ++y) {
      const BYTE* s = wide->bits + (size_t)(height - 1 - y) * pitch;
      BYTE* d = pixels + (size_t)y * width * channels;
      for (int x = 0; x < width; ++x, s += from, d += channels) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        if (channels == 4) d[3] = s[3];
      }
    }
    Output out = {fopen(filename, "wb"), FALSE};
    if (out.file) {
      int written = fif == FIF_PNG ? stbi_write_png_to_func(writeOut, &out, width, height, channels,
                                                            pixels, width * channels)
                    : fif == FIF_JPEG ? stbi_write_jpg_to_func(writeOut, &out, width, height,
                                                               channels, pixels, jpegQuality(flags))
                    : fif == FIF_BMP
                        ? stbi_write_bmp_to_func(writeOut, &out, width, height, channels, pixels)
                        : stbi_write_tga_to_func(writeOut, &out, width, height, channels, pixels);
      saved = fclose(out.file) == 0 && written && !out.failed;
      if (!saved) remove(filename); /* no half-written file is left */
    }
    free(pixels);
  }
  if (wide && wide != dib) freeImage(wide);
  return saved;
}
