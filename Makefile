# The two commands of the README:
#   make demo    sets everything up and runs a real import into the embedded administration
#   make check   sets everything up and runs all tests (built with sanitizers)
# Further: make screenshots, make bench, make fuzz.

BUILD ?= build
CHECK_DIR := $(BUILD)/check
RELEASE_DIR := $(BUILD)/release
FUZZ_DIR := $(BUILD)/fuzz
JOBS ?= $(shell nproc)

.PHONY: check demo deps release bench fuzz screenshots clean

deps:
	scripts/install-deps

check: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRUGWERK_SANITIZE=ON
	cmake --build $(CHECK_DIR) -j $(JOBS)
	cd $(CHECK_DIR) && ctest --output-on-failure -j $(JOBS)

# The window in each phase and each dialog as PNG files in $(CHECK_DIR)/screenshots
# (on Xvfb when xvfb-run is there; make check takes them too).
screenshots: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRUGWERK_SANITIZE=ON
	cmake --build $(CHECK_DIR) -j $(JOBS) --target screenshots

release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRUGWERK_TESTS=OFF -DBRUGWERK_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

demo: release
	scripts/demo $(RELEASE_DIR)

bench: release
	scripts/bench $(RELEASE_DIR)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBRUGWERK_TESTS=OFF -DBRUGWERK_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/fuzz $(FUZZ_DIR)

clean:
	rm -rf $(BUILD)
