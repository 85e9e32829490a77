#pragma once

#include <zip.h>

#include <memory>
#include <vector>

// A deflated zip entry inflated on a thread of its own, piece after piece,
// while the caller reads the pieces already made. At most a few pieces
// wait at a time, so the entry is never held whole. The entry is opened with
// ZIP_FL_COMPRESSED and only this thread touches it until the end.
class InfladoEnHilo {
public:
    InfladoEnHilo(zip_file_t *archivo, zip_uint64_t tamano);
    ~InfladoEnHilo(); // stops the thread if the reading ended early
    InfladoEnHilo(const InfladoEnHilo &) = delete;
    InfladoEnHilo &operator=(const InfladoEnHilo &) = delete;

    // The next piece into 'pieza', whose old room goes back for another;
    // false when there are no more.
    bool Siguiente(std::vector<char> &pieza);
    // After the last piece: the entry inflated whole to exactly 'tamano'
    // bytes. False when it is broken or says another size.
    bool Completo() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};
