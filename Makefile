# make run  - set up, build and start the organiser
# make test - set up, build and run every test
BUILD ?= build
JOBS  ?= $(shell nproc)
# libxcb-damage0-dev: the start-up benchmark watches the X display for the
# first pixels of the programs it starts.
PACKAGES = g++ cmake ninja-build make \
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-pdf-dev libgl1-mesa-dev \
  libgtest-dev libgmock-dev libbenchmark-dev pkg-config libxcb-damage0-dev \
  qt6-translations-l10n fonts-liberation fonts-dejavu-core xvfb xauth
# Only for the tests and benchmarks: another program's RTF reader to check
# what we write against, the programs the benchmarks compare with, and
# strace, which stands in for a file system without locks and slows the
# reads of a file as a slow share does. The tests and benchmarks that need
# them are skipped where they cannot be installed.
CHECK_PACKAGES = libreoffice-writer-nogui unrtf strace
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test build program setup check-setup configure bench clean

run: program
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are empty)."; \
	  echo "Start it inside a desktop session, or under Xvfb:"; \
	  echo "  xvfb-run -s \"-screen 0 1600x1000x24\" $(BUILD)/plenvo"; \
	  exit 1; \
	fi
	$(BUILD)/plenvo

test: check-setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every benchmark notes its verdicts in the file BENCH_VERDICTS names; they
# end the run as one table, the goals missed and the errors counted below it.
# A benchmark that fails or a verdict in error fails the run.
bench: check-setup build
	@verdicts=$$(mktemp); trap 'rm -f "$$verdicts"' EXIT; failed=""; \
	for b in $(BUILD)/bench/*_bench; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; BENCH_VERDICTS="$$verdicts" "$$b" || failed="$$failed $$(basename $$b)"; \
	done; \
	echo; echo "== Verdicts"; \
	awk -F '\t' 'BEGIN { split("benchmark line figure goal verdict", head, " ") } \
	  { rows++; for (i = 1; i <= 5; i++) cell[rows, i] = $$i; \
	    if ($$5 == "missed") missed++; else if ($$5 == "error") errors++ } \
	  END { for (i = 1; i <= 5; i++) { width[i] = length(head[i]); \
	          for (r = 1; r <= rows; r++) if (length(cell[r, i]) > width[i]) width[i] = length(cell[r, i]) } \
	        for (r = 0; r <= rows; r++) { line = ""; \
	          for (i = 1; i <= 5; i++) line = line sprintf("%-" width[i] "s  ", r ? cell[r, i] : head[i]); \
	          sub(/ +$$/, "", line); print line } \
	        printf "%d verdicts: %d met, %d missed, %d in error\n", rows, rows - missed - errors, missed, errors; \
	        exit (errors > 0) }' "$$verdicts"; table=$$?; \
	if [ -n "$$failed" ]; then echo "Benchmarks that failed:$$failed"; exit 1; fi; \
	exit $$table

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the organiser itself, not the tests and benchmarks.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target plenvo

configure: setup
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

check-setup: setup
	@missing=""; for p in $(CHECK_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing for the tests:$$missing"; \
	  $(SUDO) apt-get update -qq; \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing || \
	    echo "Could not install$$missing: the tests that need them are skipped."; \
	fi

clean:
	rm -rf $(BUILD)
