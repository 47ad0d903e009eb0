// Stand-in for the print module in tests. Its one argument is the parameter
// file; it copies the file named by TDQ_SIM_ERRORES (if any) over the error
// file that the parameter file names (key FICHEROERRORES), then, by
// TDQ_SIM_MODO: "colgar" sleeps for a minute, "abortar" crashes, anything
// else exits with the status TDQ_SIM_ESTADO (0 by default). With
// TDQ_SIM_INTERNET set it first writes that text as the internet file the
// parameter file names (key FICHEROINTERNET), as a module cut off while
// writing it would leave it.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) return 90;
    std::ifstream par(argv[1]);
    std::string linea, errores, internet;
    while (std::getline(par, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        const std::string clave = "FICHEROERRORES=";
        if (linea.compare(0, clave.size(), clave) == 0) errores = linea.substr(clave.size());
        const std::string claveInternet = "FICHEROINTERNET=";
        if (linea.compare(0, claveInternet.size(), claveInternet) == 0) internet = linea.substr(claveInternet.size());
    }
    if (const char* origen = std::getenv("TDQ_SIM_ERRORES"); origen && *origen && !errores.empty()) {
        std::ifstream in(origen, std::ios::binary);
        std::ofstream out(errores, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    if (const char* parcial = std::getenv("TDQ_SIM_INTERNET"); parcial && !internet.empty()) {
        std::ofstream out(internet, std::ios::binary | std::ios::trunc);
        out << parcial;
    }
    const std::string modo = std::getenv("TDQ_SIM_MODO") ? std::getenv("TDQ_SIM_MODO") : "";
    if (modo == "colgar") std::this_thread::sleep_for(std::chrono::seconds(60));
    if (modo == "abortar") std::abort();
    const char* estado = std::getenv("TDQ_SIM_ESTADO");
    return estado ? std::atoi(estado) : 0;
}
