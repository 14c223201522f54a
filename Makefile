# Thin wrapper over CMake. `make demo` and `make test` are the two commands a fresh machine needs.
JOBS ?= $(shell nproc)
BUILD ?= build/release
DEMO_BUILD ?= build/demo
ASAN_BUILD ?= build/asan
BENCH_BUILD ?= build/bench
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_CHECK_SECONDS ?= 3
# CI (CI=true) turns every warning into an error, in the gcc build and in the clang fuzz build alike.
WERROR = -DKX_WERROR=$(if $(filter true 1,$(CI)),ON,OFF)

.PHONY: all demo test test-random-full bench bench-count clean fuzz fuzz-build fuzz-check

all:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The host and the libraries it loads, no test; the demo runs on a copy of the example library in the build folder,
# so the checkout stays as it was.
demo:
	cmake -S . -B $(DEMO_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BUILD_TESTS=OFF
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target kxhost
	rm -rf $(DEMO_BUILD)/designs $(DEMO_BUILD)/registry
	cp -r examples/designs $(DEMO_BUILD)/designs
	KX_REGISTRY_DIR=$(abspath $(DEMO_BUILD))/registry KX_DEMO_LIBRARY=$(DEMO_BUILD)/designs \
	  $(DEMO_BUILD)/bin/kxhost --lib $(DEMO_BUILD)/designs examples/demo.tcl
	@echo "make demo: passed (examples/demo.tcl ran to its end on $(DEMO_BUILD)/designs)"

# The sanitizer build of everything `make test` runs; the benchmarks are built too (not run), so that they keep
# compiling. It is optimised lightly (ASAN_OPT): CTest starts a process for each case, and much of a case's time is
# that start, where the sanitizers register their tables of every check and global of the editor (the test
# executables link the editor's objects, so the loader no longer relocates them: kx_add_test); at -O1 those tables
# are a third of their -O0 size, and the cases run faster. -g1 keeps file and line in every
# sanitizer report, without the variables' debug information the build would otherwise write and link. GCC 12 at
# -O1 with the sanitizers reports uninitialized reads inside the standard library's std::function and std::regex
# that are not there; that check needs an optimised build, which the sanitizer build at -O0 never gave it.
ASAN_OPT ?= -O1 -g1 -Wno-maybe-uninitialized
# A test's own code mostly calls the editor and spends little of the run's time itself, while optimising it was
# half of its compile time: the test sources are built at ASAN_TEST_OPT, still under both sanitizers. The sources
# that run the generated sessions and sweeps keep ASAN_OPT's level (tests/shell/CMakeLists.txt names them).
ASAN_TEST_OPT ?= -O0
ASAN_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DKX_BUILD_BENCH=ON $(WERROR) \
  -DCMAKE_CXX_FLAGS_DEBUG='$(ASAN_OPT)' -DCMAKE_C_FLAGS_DEBUG='$(ASAN_OPT)' \
  -DKX_TEST_OPT='$(ASAN_TEST_OPT)' -DKX_TEST_BUILD_OPT='$(firstword $(ASAN_OPT))'

# CI (CI=true) builds with -Werror. Each test binary runs under CTest (a case a process), then whole, in one
# process, from a folder outside the tree, as a developer runs it by hand: once in order and once with its cases
# shuffled (each binary prints its seed; `--gtest_shuffle --gtest_random_seed=N` repeats a failed order). The whole
# runs of both orders share one pool of JOBS processes, the largest binaries first: the longest run (shell_tests)
# sets the time, and the other binaries run beside it. The random edit test runs the first two seeds of each of its
# ranges (`make test-random-full` runs every seed of them).
#
# The whole runs leave out the random edit test's sessions drawn from a seed (its ranges and the kept sessions of
# seeds that once failed), which CTest runs a case a process. Such a session starts its host afresh inside the test
# process and goes through the fixture's restart, its checks and the replay in a fresh kxhost, as the short kept
# sessions of the same fixture do; those stay in both whole runs, so what another case leaves in the process meets
# the session's road there. What a long session adds is its own drawn actions, which do not depend on the cases
# run before it; run whole, the sessions were about a quarter of shell_tests' time, in each of the two runs.
# They also leave out the termination row-state replays, which run each session in a kxhost process of their own:
# nothing the test process holds reaches them, and nothing of theirs stays in it, so run whole they only repeated
# CTest's run (some three minutes of the in-order run, the longest of all).
WHOLE_SKIP = RandomEdits.UndoRedoAndReplayOfRandomEditSequencesAreExact:RandomEdits.LongSessionsFromSeed*:$\
  RandomEdits.KeptSeed*Session:RandomEdits.KeptSeed469:RowStateReplays.*
#
# The shuffled whole runs also leave out the entry-point sweeps, which the in-order whole runs keep. A sweep case
# takes hundreds of rows one after another in its one process, each from a fresh window, so every run of it,
# CTest's too, meets what its own earlier rows left there. Run whole, what a sweep adds is the state the cases
# before it leave, and the cases after it meet what it leaves: the in-order run gives both, the same each time.
# Shuffled, they took some five minutes more of shell_tests' run.
WHOLE_SKIP_SHUFFLED = EntrySweep*
test:
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	tests/run-whole.sh --both --skip '$(WHOLE_SKIP)' --skip-shuffled '$(WHOLE_SKIP_SHUFFLED)' $(ASAN_BUILD) $(JOBS)
	$(MAKE) fuzz-check
	@echo "make test: passed (every test under CTest, each binary whole in order and shuffled, the fuzz check)"

# Every seed of the random edit test's ranges (5 a range, 30 sessions), each range a case under CTest.
RANDOM_RANGES = ^RandomEdits\.(UndoRedoAndReplayOfRandomEditSequencesAreExact|LongSessionsFromSeed[0-9]+)$$
test-random-full:
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target shell_tests
	cd $(ASAN_BUILD) && KX_EDIT_SESSIONS=5 ctest --output-on-failure -j $(JOBS) -R '$(RANDOM_RANGES)'
	@echo "make test-random-full: passed (every seed of the random edit test's ranges)"

# The fuzz targets (clang, libFuzzer with ASan and UBSan); only the libraries they read with are built.
fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_BUILD_FUZZ=ON -DKX_BUILD_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kx_fuzz

# Every target over its corpus (seeds and the inputs that once broke it) and a few seconds more.
fuzz-check: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS)

# Every target for FUZZ_SECONDS.
fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF -DKX_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Instruction counts of the editor's benchmarks under callgrind (the stable figures for size ratios),
# with median times; FILTER=REGEX picks benchmarks by name.
COUNTED = bench_pingrid bench_signal_grid bench_matrix bench_phys_grid
bench-count:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF -DKX_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(COUNTED)
	python3 bench/count.py $(addprefix $(BENCH_BUILD)/bin/,$(COUNTED)) --filter "$(FILTER)"

clean:
	rm -rf build
