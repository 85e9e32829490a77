/*
 * Inflates a raw deflate zip entry on a worker thread into pieces of one megabyte, while the
 * caller takes them one at a time through Siguiente. The shared Estado holds the queue of filled
 * pieces, a pool of emptied buffers for reuse and three flags, all under one mutex and signalled
 * through one condition variable. The worker waits while EnEspera pieces are queued, and the
 * caller waits while the queue is empty and the worker has not finished. The destructor sets parar
 * and joins, so the object may be dropped in the middle of a reading.
 */
#include "InfladoEnHilo.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr size_t Pieza = 1024 * 1024;
// The worker waits until fewer than this many pieces are queued, so about three filled megabytes
// are held besides the piece being filled and the caller's own.
constexpr size_t EnEspera = 3;

} // namespace

struct InfladoEnHilo::Estado {
    zip_file_t *archivo;
    zip_uint64_t tamano;
    std::mutex mutex;
    std::condition_variable cambio;
    std::deque<std::vector<char>> llenas;
    std::vector<std::vector<char>> libres;
    bool terminado = false; // no more pieces will come
    // Meaningful only once terminado is set: the stream ended and its inflated size matched
    // tamano.
    bool completo = false;
    // Set only by the destructor; the worker stops at its next wait.
    bool parar = false;
    std::thread hilo;

    void Producir()
    {
        try {
            Inflar();
        } catch (const std::bad_alloc &) {
            // On a thread of its own nothing may escape: the entry ends
            // incomplete, and the sheet goes to the other reading.
            std::lock_guard candado(mutex);
            completo = false;
            terminado = true;
            cambio.notify_all();
        }
    }

    void Inflar()
    {
        z_stream z{};
        // Negative window bits make zlib read raw deflate with no header, which is how a zip entry
        // stores its compressed bytes.
        bool bien = inflateInit2(&z, -MAX_WBITS) == Z_OK;
        // Freed however the inflating ends (zlib takes a stream it never
        // set up as well).
        const auto liberar = [](z_stream *s) { inflateEnd(s); };
        const std::unique_ptr<z_stream, decltype(liberar)> guarda(&z, liberar);
        std::vector<char> entrada(256 * 1024);
        bool finEntrada = false;
        bool fin = false;
        while (bien && !fin) {
            std::vector<char> pieza;
            {
                std::unique_lock candado(mutex);
                // This wait is what bounds memory; a stop request also ends it, so the
                // destructor's join cannot hang here.
                cambio.wait(candado, [this] { return parar || llenas.size() < EnEspera; });
                if (parar)
                    break;
                // A buffer the caller handed back is reused, so its capacity is not allocated
                // again.
                if (!libres.empty()) {
                    pieza = std::move(libres.back());
                    libres.pop_back();
                }
            }
            pieza.resize(Pieza);
            size_t lleno = 0;
            while (bien && !fin && lleno < pieza.size()) {
                // Input is refilled only once zlib has used it all; a read of 0 bytes marks the
                // end of the compressed data, and a negative one a read failure.
                if (z.avail_in == 0 && !finEntrada) {
                    const zip_int64_t leidos = zip_fread(archivo, entrada.data(), entrada.size());
                    bien = leidos >= 0;
                    finEntrada = leidos == 0;
                    z.next_in = reinterpret_cast<Bytef *>(entrada.data());
                    z.avail_in = uInt(std::max<zip_int64_t>(leidos, 0));
                }
                z.next_out = reinterpret_cast<Bytef *>(pieza.data() + lleno);
                z.avail_out = uInt(pieza.size() - lleno);
                const int r = inflate(&z, Z_NO_FLUSH);
                // The piece ends when it is full, when the stream ends or when a check fails.
                lleno = pieza.size() - z.avail_out;
                // Z_BUF_ERROR means no progress and is accepted only while more input can come;
                // after the input has ended it marks a truncated stream.
                fin = r == Z_STREAM_END;
                // More than the entry says, or less, is not read here.
                bien = bien && (r == Z_OK || fin || (r == Z_BUF_ERROR && !finEntrada)) && z.total_out <= tamano &&
                       (!fin || z.total_out == tamano);
            }
            pieza.resize(lleno);
            std::lock_guard candado(mutex);
            // An empty or failed piece is not queued, so the caller never receives an empty piece.
            if (bien && lleno > 0)
                llenas.push_back(std::move(pieza));
            cambio.notify_all();
        }
        std::lock_guard candado(mutex);
        // A stop through parar leaves fin false, so an interrupted inflation never counts as
        // complete.
        completo = bien && fin;
        terminado = true;
        cambio.notify_all();
    }
};

InfladoEnHilo::InfladoEnHilo(zip_file_t *archivo, zip_uint64_t tamano) : m_estado(new Estado)
{
    m_estado->archivo = archivo;
    m_estado->tamano = tamano;
    try {
        // The thread gets a raw pointer to Estado, which lives until the destructor has joined the
        // thread.
        m_estado->hilo = std::thread([estado = m_estado.get()] { estado->Producir(); });
    } catch (const std::system_error &) {
        // No thread to be had: nothing comes, and the entry is not complete.
        m_estado->terminado = true;
    }
}

InfladoEnHilo::~InfladoEnHilo()
{
    {
        std::lock_guard candado(m_estado->mutex);
        // Without this flag and notify, a worker blocked on a full queue would never wake, and
        // join would wait forever when the caller stops reading early.
        m_estado->parar = true;
        m_estado->cambio.notify_all();
    }
    if (m_estado->hilo.joinable())
        m_estado->hilo.join();
}

bool InfladoEnHilo::Siguiente(std::vector<char> &pieza)
{
    Estado &e = *m_estado;
    std::unique_lock candado(e.mutex);
    // Returns false only when the queue is empty and the worker has finished, so pieces queued
    // before the end are still delivered.
    e.cambio.wait(candado, [&e] { return !e.llenas.empty() || e.terminado; });
    if (e.llenas.empty())
        return false;
    // The caller's previous buffer joins the pool; on a first call with an empty vector nothing is
    // added.
    if (pieza.capacity() > 0)
        e.libres.push_back(std::move(pieza));
    pieza = std::move(e.llenas.front());
    e.llenas.pop_front();
    e.cambio.notify_all();
    return true;
}

bool InfladoEnHilo::Completo() const
{
    std::lock_guard candado(m_estado->mutex);
    // The queue must also be empty, so a caller that stopped before the last piece does not see
    // the entry as complete.
    return m_estado->terminado && m_estado->completo && m_estado->llenas.empty();
}
