# The two everyday commands (see README.md):
#   make demo   install what is missing, build, and run the main job on the demo installation
#   make check  install what is missing, build, and run every test
BUILD_DIR ?= build
DEMO_DIR  ?= $(BUILD_DIR)/demo-installation
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build demo check bench clean

all: build

deps:
	bash scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: deps
	$(MAKE) build
	bash scripts/run-demo $(BUILD_DIR) $(DEMO_DIR)

check: deps
	$(MAKE) build
	bash scripts/run-tests $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR)
