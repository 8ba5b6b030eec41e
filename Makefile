# The front door. `make run` shows the bundled example's report; `make test`
# builds and runs every test. Both install what a fresh machine lacks.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= 2
CMAKE_FLAGS ?=
RUN_DIR = $(BUILD)/run

.PHONY: all build run test test-sanitize bench deps format lint clean

all: build

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# tervox never creates its report: the empty report is made first. The report
# is Shift_JIS; it is shown converted to UTF-8 and stays as it is.
run: build
	rm -rf $(RUN_DIR) && mkdir -p $(RUN_DIR)
	cp examples/box-hull/tervox.dat $(RUN_DIR)/
	: > $(RUN_DIR)/tervox.out
	cd $(RUN_DIR) && ../src/tervox
	iconv -f CP932 -t UTF-8 $(RUN_DIR)/tervox.out

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=$(BUILD)-sanitize BUILD_TYPE=RelWithDebInfo \
		CMAKE_FLAGS="-DTERVOX_SANITIZE=ON $(CMAKE_FLAGS)"

# Benchmarks: field writer and reader, record splitter, whole runs against
# /bin/true, and the system calls of a run.
bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DTERVOX_TESTS=OFF -DTERVOX_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/field_bench
	sh bench/run-vs-true.sh $(BUILD)-bench
	sh bench/syscalls.sh $(BUILD)-bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-bench
