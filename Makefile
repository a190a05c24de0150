# The two commands a newcomer needs:
#   make play   installs what is missing, builds, and starts the bundled adventure
#   make test   the same set-up, then every test in the normal and the sanitizer build
JOBS ?= $(shell nproc)
GAME ?= examples/candil
UI ?=

.PHONY: play test deps test-deps build build-asan bench clean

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

play: build
	./build/dev/src/app/candil $(if $(UI),--ui $(UI)) $(GAME)

test: test-deps build build-asan
	ctest --preset dev -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: test-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/script_pass_bench
	./build/release/bench/gif_decode_bench

clean:
	rm -rf build
