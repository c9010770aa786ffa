# Shared by the project's scripts: Debian packages the build needs, and installing
# whichever of them are missing.

# What every build needs (the windowed player included).
BD_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libtinygltf-dev
  libsdl2-dev libepoxy-dev
  libbullet-dev librecast-dev
)

# scripts/crash-test and scripts/soak (its sqlite3 module reads the store).
BD_SCRIPT_PACKAGES=(python3)

# The fuzz build: clang and its libFuzzer and sanitizer runtimes.
BD_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# scripts/record: the README's animated picture, captured from Xvfb with ffmpeg.
BD_RECORD_PACKAGES=(ffmpeg xvfb xauth python3)

# The scripts/*-screens pictures: the windowed build under Xvfb with software OpenGL.
BD_SCREEN_PACKAGES=(xvfb xauth libgl1-mesa-dri python3)

bd_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Installs the named Debian packages that are not installed yet, saying which.
bd_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these Debian packages are missing and sudo is not available: ${missing[*]}" >&2
      echo "       install them as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo="sudo"
  fi
  echo "==> Installing missing Debian packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# BD_JOBS caps the parallel jobs on a shared machine.
bd_jobs() { echo "${BD_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# Configures and builds into $1 with any extra CMake arguments after it.
bd_build() {
  local dir="$1"
  shift
  local root
  root="$(bd_root)"
  echo "==> Configuring ${dir#"$root"/}"
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  echo "==> Building ${dir#"$root"/}"
  cmake --build "$dir" -j "$(bd_jobs)"
}
