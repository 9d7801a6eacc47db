BUILD ?= build
# Extra settings for CMake, e.g. CMAKE_FLAGS=-DMDK_WARNINGS_AS_ERRORS=ON
CMAKE_FLAGS ?=
SAMPLE ?= samples/mellow-chime.wav

.PHONY: deps configure program build run test tsan bench package clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

# The player alone: its launcher and the module it loads.
program: configure
	@cmake --build $(BUILD) --target mellowdeck

build: configure
	@cmake --build $(BUILD)

# Starts the player on the bundled sample; without a display it runs on a
# virtual one so that it still plays.
run: program
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Playing $(SAMPLE) in the Mellowdeck window; close it or press Ctrl+C here to stop."; \
	  $(BUILD)/mellowdeck $(SAMPLE); \
	else \
	  echo "No display: Mellowdeck runs on a virtual one (xvfb-run), where its window cannot be seen,"; \
	  echo "and plays $(SAMPLE) on the default sound output. Press Ctrl+C to stop it."; \
	  xvfb-run -a $(BUILD)/mellowdeck $(SAMPLE); \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j2

# The media, control and mpris suites under ThreadSanitizer, in a tree of
# their own (build-tsan); any report fails.
tsan:
	@scripts/tsan-tests

bench: build
	@scripts/install-deps bench
	@$(BUILD)/bench/mdk_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@scripts/bench-process $(BUILD)
	@scripts/bench-handoff $(BUILD)
	@scripts/bench-sound $(BUILD)
	@scripts/bench-soak $(BUILD)
	@$(BUILD)/bench/mdk_soak 1000 100

# A Debian package of the build: $(BUILD)/mellowdeck_<version>_<arch>.deb
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
