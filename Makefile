# Two commands: `make run` builds and starts the program, `make test` builds and runs every test;
# `make package` builds the Debian package. All install what is missing from Debian's packages first (as root, or through sudo).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
PACKAGES := cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev libjpeg62-turbo-dev \
            libgtest-dev libbenchmark-dev fonts-dejavu-core \
            xvfb xauth xdotool openbox x11-utils imagemagick dbus dbus-x11 at-spi2-core \
            python3 python3-pyatspi gir1.2-atspi-2.0 \
            desktop-file-utils appstream dpkg-dev file man-db

.PHONY: run test package deps configure build

deps:
	@missing=""; \
	for package in $(filter-out %-,$(PACKAGES)); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no graphical display is available (DISPLAY is not set)."; \
	  echo "Run it from a desktop session, or start one first, e.g.: Xvfb :1 & DISPLAY=:1 make run"; \
	  exit 1; \
	fi
	$(BUILD_DIR)/Settings

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

package: build
	cd $(BUILD_DIR) && cpack
