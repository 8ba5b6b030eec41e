# SPDX-License-Identifier: MIT
# The front door. `make run` shows the bundled example's report; `make test`
# builds and runs every test. Both install what a fresh machine lacks.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= 2
CMAKE_FLAGS ?=
RUN_DIR = $(BUILD)/run
PROGRAMS = tervox tervox-check

PREFIX ?= /usr/local

.PHONY: all programs build run test test-sanitize test-windows windows dist dist-windows test-dist web serve-web test-web bench-web verify bench evaluate evaluate-independent evaluate-field fuzz valgrind lint install package format clean

all: build

# The programs alone: what running and installing need, without the tests.
programs:
	@sh scripts/install-deps.sh program
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERVOX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# The programs and every test.
build:
	@sh scripts/install-deps.sh tests
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERVOX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The programs built quietly (their lines in $(BUILD)/build.log, shown when
# the build fails), then the bundled box hull run: tervox never creates its
# report, so the empty report is made first. The report is Shift_JIS; it is
# shown converted to UTF-8 with an English key and stays as it is. Then
# tervox-check's summary of the same data file.
run:
	@sh scripts/install-deps.sh program
	@mkdir -p $(BUILD)
	@echo "Building tervox and tervox-check (log: $(BUILD)/build.log)"
	@{ cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTERVOX_TESTS=OFF $(CMAKE_FLAGS) && \
		cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS); } >$(BUILD)/build.log 2>&1 || \
		{ tail -n 40 $(BUILD)/build.log; echo "The build failed: $(BUILD)/build.log has all of it."; exit 1; }
	@rm -rf $(RUN_DIR) && mkdir -p $(RUN_DIR)
	@cp examples/box-hull/tervox.dat $(RUN_DIR)/
	@: > $(RUN_DIR)/tervox.out
	@cd $(RUN_DIR) && ../src/tervox
	@echo "tervox's report on examples/box-hull, $(RUN_DIR)/tervox.out (in UTF-8, with an English key):"
	@echo
	@sh scripts/show-report.sh $(RUN_DIR)/tervox.out
	@echo
	@echo "tervox-check on the same data file:"
	@cd $(RUN_DIR) && ../src/tervox-check --brief tervox.dat

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --label-exclude exhaustive

# tervox.exe for 64-bit Windows (static, system DLLs only), cross-built with
# mingw-w64; its tests run under Wine.
windows:
	@sh scripts/install-deps.sh windows
	cmake -S . -B $(BUILD)-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD)-windows -j $(JOBS)

test-windows: windows
	ctest --test-dir $(BUILD)-windows --output-on-failure

# Release archives in $(BUILD)/dist, with SHA256SUMS beside them: the source
# (tervox-VERSION.tar.gz, from the tracked files) and the Windows programs
# (tervox-VERSION-windows-x86_64.zip). The same bytes from every build.
dist:
	@sh scripts/install-deps.sh program
	sh scripts/dist.sh source $(BUILD)/dist

dist-windows: windows
	@sh scripts/install-deps.sh dist
	sh scripts/dist.sh windows $(BUILD)-windows $(BUILD)/dist

# The Windows archive unpacked and run under Wine; each archive and the
# Debian package built twice in different folders and compared.
test-dist: dist-windows
	sh tests/dist_test.sh $(BUILD)/dist/tervox-*-windows-x86_64.zip $(BUILD)-windows
	sh tests/reproducible_test.sh $(JOBS)

# The page: the cores as WebAssembly (clang, wasi-libc), the script bundled
# with CodeMirror by esbuild from web/package-lock.json, the manuals as HTML;
# a static folder, $(BUILD)/web, that any file server can serve. The module
# is optimized for size (MinSizeRel, -Os): a quarter smaller, it comes and
# compiles sooner, and a check still takes well under a millisecond.
web:
	@sh scripts/install-deps.sh web
	cmake -S . -B $(BUILD)-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
		-DCMAKE_BUILD_TYPE=MinSizeRel -DTERVOX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-wasm -j $(JOBS)
	cd web && npm ci --omit=dev --no-audit --no-fund --loglevel=error
	node web/build.mjs $(BUILD)/web $(BUILD)-wasm

WEB_PORT ?= 8000
serve-web: web
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	/usr/bin/python3 tests/support/web_browser.py $(BUILD)/web $(WEB_PORT)

# The page in headless Chromium against the native programs.
test-web: web build
	/usr/bin/python3 tests/web_test.py $(BUILD)/web $(BUILD)

# The page's sizes and times: the module and the page gzipped, navigation to
# the first check (a first and a repeat visit), a check after an edit; its
# Lighthouse scores and axe-core's findings (both pinned by
# web/package-lock.json, installed here with the page's build tools).
bench-web: web
	cd web && npm ci --no-audit --no-fund --loglevel=error
	/usr/bin/python3 bench/web_bench.py $(BUILD)/web

# Every float through the report's fields (minutes, both cores).
verify: build
	ctest --test-dir $(BUILD) --verbose --label-regex exhaustive

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=$(BUILD)-sanitize BUILD_TYPE=RelWithDebInfo \
		CMAKE_FLAGS="-DTERVOX_SANITIZE=ON $(CMAKE_FLAGS)"

# Benchmarks: field writer and reader, record splitter; whole runs against
# the floor program and /bin/true, and the system calls of each; tervox-check
# on 10,000 files (files per second and peak memory of each output).
bench:
	@sh scripts/install-deps.sh bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DTERVOX_TESTS=OFF -DTERVOX_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/field_bench
	sh bench/whole-run.sh $(BUILD)-bench
	sh bench/syscalls.sh $(BUILD)-bench
	sh bench/checker.sh $(BUILD)-bench 10000
	python3 bench/lsp_bench.py $(BUILD)-bench/src/tervox-check 1000

# How well tervox-check judges a ship: 2,000 hulls of 30 craft families
# drawn from a fixed seed (tools/hull_population.py), correct and with each
# kind of mistake, checked in a scratch folder; per mistake kind how often it
# is named at its line, flagged at all or hinted wrongly, and per family the
# correct hulls that got a warning, for the tuning and the held-out half.
evaluate:
	@sh scripts/install-deps.sh evaluate
	cmake -S . -B $(BUILD)-evaluate -DCMAKE_BUILD_TYPE=Release -DTERVOX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-evaluate -j $(JOBS) --target tervox-check
	python3 tools/evaluate_checker.py $(BUILD)-evaluate/src/tervox-check --jobs $(JOBS)

# The judgement measured on a second collection of hulls, written without
# the checker's limits in view (tools/independent_hulls/README.md).
evaluate-independent: build
	TERVOX_COLLECTION=$(CURDIR)/$(BUILD)/independent-hulls /usr/bin/python3 tools/independent_hulls/make_collection.py
	TERVOX_COLLECTION=$(CURDIR)/$(BUILD)/independent-hulls /usr/bin/python3 tools/independent_hulls/measure.py $(CURDIR)/$(BUILD)/src/tervox-check

# The same on a third collection, of craft away from the usual merchant
# ships (tools/field_hulls/README.md).
evaluate-field: build
	TERVOX_COLLECTION=$(CURDIR)/$(BUILD)/field-hulls /usr/bin/python3 tools/field_hulls/make_collection.py
	TERVOX_COLLECTION=$(CURDIR)/$(BUILD)/field-hulls /usr/bin/python3 tools/independent_hulls/measure.py $(CURDIR)/$(BUILD)/src/tervox-check

# Installs bin/tervox, the manual page and the examples under PREFIX.
install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built as the distribution builds it (linked
# dynamically, with its hardening flags, the tests run) from a copy of the
# tracked files: $(BUILD)/package/tervox_VERSION_ARCH.deb.
package:
	@sh scripts/install-deps.sh package
	sh scripts/build-package.sh $(BUILD)/package

# Static analysis of the program's sources: clang-tidy with .clang-tidy (on
# the sources of this build, so neither the Windows platform files nor the page's
# WebAssembly module, which their own builds compile) and cppcheck; each
# runs when it is installed.
lint: build
	@if command -v clang-tidy >/dev/null 2>&1; then \
		clang-tidy -p $(BUILD) --quiet --extra-arg=-Wno-unknown-warning-option $$(git ls-files 'src/*.cpp' ':!src/recio/platform_win32.cpp' ':!src/recio/text_win32.cpp' ':!src/web/*') \
			&& echo "clang-tidy: clean"; \
	else echo "clang-tidy: not installed"; fi
	@if command -v cppcheck >/dev/null 2>&1; then \
		cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ -I src \
			--enable=warning,style,performance,portability --inline-suppr \
			--suppress=missingIncludeSystem src && echo "cppcheck: clean"; \
	else echo "cppcheck: not installed"; fi

# libFuzzer harnesses (clang), each run for FUZZ_SECONDS from the seed corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@sh scripts/install-deps.sh ci
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVOX_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	for harness in convert records run predict fix predict_folder lsp; do \
		corpus=$${harness%_folder}; \
		mkdir -p $(BUILD)-fuzz/corpus/$$harness && \
		$(BUILD)-fuzz/tests/fuzz/$${harness}_fuzzer -max_total_time=$(FUZZ_SECONDS) \
			-print_final_stats=1 $(BUILD)-fuzz/corpus/$$harness tests/fuzz/corpus/$$corpus \
			|| exit 1; \
	done

# Memcheck on a complete, a failed and an interrupted run of a dynamically
# linked build.
valgrind:
	@sh scripts/install-deps.sh ci
	cmake -S . -B $(BUILD)-valgrind -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVOX_TESTS=OFF -DTERVOX_STATIC=OFF
	cmake --build $(BUILD)-valgrind -j $(JOBS) --target tervox
	sh scripts/valgrind-runs.sh $(BUILD)-valgrind/src/tervox

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-wasm $(BUILD)-bench $(BUILD)-evaluate $(BUILD)-fuzz $(BUILD)-valgrind $(BUILD)-windows
