# Sourced by run.sh and test.sh: installs the Debian packages Curvix needs
# when any is missing, and configures and builds one CMake preset.

CURVIX_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev   # the sanitizer build and the fuzzers
  libmuparser-dev            # the evaluator benchmark's comparison
  locales                    # tests run under a German locale too
  fp-utils libchm-dev        # the help file: compiled by chmcmd, read by the help window
  poppler-utils              # tests render printed PDF pages to compare them with the picture
  # The install and package tests: the readers of the launcher entry, the
  # AppStream file, the MIME type (and its lookup), the manual pages and the
  # completion, and dpkg-shlibdeps for the package's dependencies.
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db
  bash-completion dpkg-dev
  librsvg2-bin               # scripts/render-icons.sh, when an icon is redrawn
)

curvix_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

curvix_install_packages() {
  local missing=()
  local p
  for p in "${CURVIX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    curvix_as_root apt-get update -qq
    curvix_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
  # A German locale, so the tests can show that numbers never follow it.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    curvix_as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'de_DE.UTF-8 UTF-8' | curvix_as_root tee -a /etc/locale.gen >/dev/null
    curvix_as_root locale-gen >/dev/null
  fi
}

curvix_build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}
