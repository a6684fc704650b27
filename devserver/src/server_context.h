// Everything the handlers of one stand-in process share.
#pragma once

#include <atomic>
#include <mutex>
#include <map>

#include "dev_state.h"
#include "fault_table.h"

#include <string>

namespace devserver {

struct Options {
    int apiPort = 0;
    int tlsPort = 0;
    std::string stateDir;
    std::string mediaDir;
    std::string fixturesDir;
    std::string archivePassword;
    std::string configApiKey;
    std::string installerSeedFile;
};

struct ServerContext {
    Options options;
    int apiPort = 0; // bound ports (differ from the options when 0 was asked)
    int tlsPort = 0;
    FaultTable faults;
    DevState state;
    std::string linkSecret; // key of the signed gateway links, new at every start
    std::atomic<int> changingGeneration{0}; // content version of /changing/ files
    std::mutex hitsMutex;                    // guards hits
    std::map<std::string, int> hits;         // requests per path since the last reset
    std::mutex archiveMutex; // guards archive (replaceable through a control)
    std::string archive;    // the bootstrap archive variants, built at start
    std::string archiveWrongPassword;
    std::string archiveWithoutAddress;

    std::string apiOrigin() const { return "http://127.0.0.1:" + std::to_string(apiPort); }
    std::string tlsOrigin() const { return "https://127.0.0.1:" + std::to_string(tlsPort); }
    std::string mainAddress() const { return apiOrigin() + "/"; }
};

} // namespace devserver
