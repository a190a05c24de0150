# The two commands a newcomer needs (and `make deb`, the Debian package):
#   make play   installs what is missing, builds, and starts the bundled adventure
#   make test   the same set-up, then every test in the normal and the sanitizer build
JOBS ?= $(shell nproc)
GAME ?= examples/candil
UI ?=

.PHONY: play test deps test-deps build build-play build-asan bench deb clean format format-check lint \
        web web-deps web-game fuzz vscode vscode-deps

deps:
	@tools/install-deps.sh packages.txt

test-deps:
	@tools/install-deps.sh packages.txt packages-test.txt

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# Only the program and what it needs: no test tool is installed or built for playing.
build-play: deps
	cmake --preset play >/dev/null
	cmake --build --preset play -j $(JOBS)

play: build-play
	./build/play/src/app/candil $(if $(UI),--ui $(UI)) $(GAME)

# No test is run twice: one that fails only now and then has a fault of its own (a wait
# on the clock instead of on what it waits for), to be mended where it is.
CTEST_FLAGS = -j $(JOBS) --output-on-failure

test: test-deps format-check build build-asan web vscode
	ctest --preset dev $(CTEST_FLAGS)
	ctest --preset asan $(CTEST_FLAGS)

bench: test-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/script_pass_bench
	./build/release/bench/gif_decode_bench
	./build/release/bench/progress_bench
	./build/release/bench/turn_bench
	./build/release/bench/startup_bench
	./build/release/bench/file_open_bench
	./build/release/bench/lsp_bench
	./build/release/bench/explore_bench

# The house style: `make format` applies .clang-format to every tracked .cpp/.h file;
# `make test` fails, naming them, while one is not formatted.
format: test-deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: test-deps
	@tools/check-format.sh

# clang-tidy with the checks of .clang-tidy over everything the dev build compiles (the
# build's g++ options that clang does not know are passed over).
lint: test-deps build
	run-clang-tidy -quiet -j $(JOBS) -p build/dev -extra-arg=-Wno-unknown-warning-option \
	  '$(CURDIR)/(src|tests)/' >build/lint.log 2>&1 \
	  || { sed 's/\x1b\[[0-9;]*m//g' build/lint.log | grep -A2 -E '(warning|error):'; exit 1; }
	@echo "lint: clean"

# The Debian package, built with Debian's own hardening flags (all of them) and checked by
# lintian.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb: test-deps vscode
	cmake --preset package \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack
	lintian --fail-on error build/package/candil_*.deb

# The browser page: build/web/site/ is a static site with the bundled adventure in it
# (serve it from any web server; its tests run in ctest once it is built). The native
# program says which of a game's files the site publishes (candil --info).
WEB_PROGRAM = build/web/src/app/web
WEB_SITE = CANDIL=build/dev/src/app/candil node tools/web-site.js $(WEB_PROGRAM)
web: web-deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev --target candil draw_icon -j $(JOBS)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	$(WEB_SITE) examples/candil build/web/site

# npm's packages for the page (fflate) and its tests (playwright-core), as the lock file has them.
web-deps: test-deps
	@[ web/node_modules/.package-lock.json -nt web/package-lock.json ] || \
	  (cd web && npm ci --no-audit --no-fund)

# The VS Code extension (editors/vscode) as build/vscode/candil.vsix: npm's packages as the
# lock file has them, packed by vsce.
vscode-deps: test-deps
	@[ editors/vscode/node_modules/.package-lock.json -nt editors/vscode/package-lock.json ] || \
	  (cd editors/vscode && npm ci --no-audit --no-fund)

vscode: vscode-deps
	mkdir -p build/vscode
	cd editors/vscode && ./node_modules/.bin/vsce package --allow-missing-repository \
	  --out ../../build/vscode/candil.vsix

# An author's own game as a site to upload anywhere: make web-game GAME=path/to/game OUT=folder
web-game: web
	@[ -n "$(OUT)" ] || { echo "make web-game GAME=path/to/game OUT=folder" >&2; exit 2; }
	$(WEB_SITE) $(GAME) $(OUT)

# Every fuzz target (tests/fuzz) under libFuzzer with ASan and UBSan, in a clang build
# of its own, for FUZZ_SECONDS each, FUZZ_CORES targets at once; one line at the end.
FUZZ_SECONDS ?= 60
FUZZ_CORES ?= $(shell nproc)
fuzz: test-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run_fuzz.sh build/fuzz/tests/fuzz $(FUZZ_SECONDS) $(FUZZ_CORES)

clean:
	rm -rf build
