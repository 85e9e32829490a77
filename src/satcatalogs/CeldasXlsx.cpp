#include "CeldasXlsx.h"

#include "EscanerXml.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Bytes compared inline, without the call per tag the general comparison costs.
bool Iguales(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

template <size_t N>
bool Es(QByteArrayView texto, const char (&literal)[N])
{
    return Iguales(texto, QByteArrayView(literal, qsizetype(N - 1)));
}

} // namespace

namespace CeldasXlsx {

std::optional<int> IndiceDeBytes(QByteArrayView texto)
{
    if (texto.isEmpty() || texto.size() > 9)
        return std::nullopt;
    int n = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

namespace {

// A plain decimal number ("-12", "0.125"), as QString::toDouble reads it;
// other forms (blanks, exponents, "inf") are for QString to read.
std::optional<double> NumeroDeBytes(QByteArrayView texto)
{
    if (texto.isEmpty() || texto.size() > 24)
        return std::nullopt;
    qsizetype i = texto[0] == '-' ? 1 : 0;
    bool cifras = false;
    bool punto = false;
    for (qsizetype k = i; k < texto.size(); ++k) {
        const char c = texto[k];
        if (c >= '0' && c <= '9')
            cifras = true;
        else if (c == '.' && !punto)
            punto = true;
        else
            return std::nullopt;
    }
    if (!cifras || texto[i] == '.' || texto.back() == '.')
        return std::nullopt;
    double numero = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
    if (error != std::errc() || fin != texto.data() + texto.size())
        return std::nullopt;
    return numero;
}

} // namespace

std::optional<double> Numerica(QByteArrayView tipo, QByteArrayView texto)
{
    if (Es(tipo, "inlineStr") || Es(tipo, "str") || Es(tipo, "e") || Es(tipo, "d"))
        return std::nullopt;
    if (const std::optional<double> numero = NumeroDeBytes(texto))
        return numero;
    bool ok = false;
    const double numero = QString::fromUtf8(texto).toDouble(&ok);
    return ok ? std::optional<double>(numero) : std::nullopt;
}

bool FilaSencilla(QByteArrayView cifras, int &fila)
{
    if (cifras.isEmpty() || cifras.size() > 9 || cifras[0] < '1' || cifras[0] > '9')
        return false;
    int n = 0;
    for (const char c : cifras) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > LibroExcel::FilasMaximas)
        return false;
    fila = n - 1;
    return true;
}

bool ReferenciaSencilla(QByteArrayView referencia, int &fila, int &columna)
{
    qsizetype i = 0;
    int c = 0;
    for (; i < referencia.size() && i < 4 && referencia[i] >= 'A' && referencia[i] <= 'Z'; ++i)
        c = c * 26 + (referencia[i] - 'A' + 1);
    int enFila = -1;
    if (i == 0 || i > 3 || c > LibroExcel::ColumnasMaximas || !FilaSencilla(referencia.sliced(i), enFila))
        return false;
    fila = enFila;
    columna = c - 1;
    return true;
}

} // namespace CeldasXlsx

namespace {

using Celda = LibroExcel::HojaCompacta::Celda;

// What a byte is to this reader, looked up rather than compared.
enum Clase : quint8 {
    Otra = 0,
    Sencilla = 1,  // taken in text as it is
    DeNombre = 2,  // may go on a name
    Inicial = 4,   // may start a name
    Separador = 8, // a blank between a tag's parts
};

struct Clases {
    quint8 de[256] = {};
    constexpr Clases()
    {
        for (int c = 0x20; c < 0x7F; ++c)
            if (c != '&' && c != '<' && c != '>')
                de[c] |= Sencilla;
        for (int c = 'A'; c <= 'Z'; ++c)
            de[c] |= DeNombre | Inicial;
        for (int c = 'a'; c <= 'z'; ++c)
            de[c] |= DeNombre | Inicial;
        de[int('_')] |= DeNombre | Inicial;
        for (int c = '0'; c <= '9'; ++c)
            de[c] |= DeNombre;
        de[int('-')] |= DeNombre;
        de[int('.')] |= DeNombre;
        de[int(':')] |= DeNombre;
        for (const char c : {' ', '\t', '\n', '\r'})
            de[int(c)] |= Separador;
    }
    bool Es(char c, Clase clase) const { return de[static_cast<unsigned char>(c)] & clase; }
};

constexpr Clases Tabla;

// The bytes the reading holds while looking for where the rows start, or
// for the end of a row, before it leaves the sheet to the other reading.
constexpr qsizetype MayorSinCorte = 8 * 1024 * 1024;

// A cell's value as its children give it: a view into the part when it is
// one run that needs nothing resolved, else gathered here.
class Valor {
public:
    void Reiniciar()
    {
        m_vista = {};
        m_propio.truncate(0); // its room kept for the next cell
        m_enPropio = false;
        m_piezas = 0;
    }

    // False when the characters are not the plain kind this reader judges.
    bool Agregar(QByteArrayView crudo, bool sencillo, bool guardar)
    {
        if (!sencillo && !EscanerXml::TextoLegible(crudo))
            return false;
        if (!guardar)
            return true;
        if (m_piezas++ == 0 && sencillo) {
            m_vista = crudo;
            return true;
        }
        if (!m_enPropio) {
            m_propio.append(m_vista);
            m_enPropio = true;
        }
        if (sencillo)
            m_propio.append(crudo);
        else
            EscanerXml::Resolver(crudo, m_propio);
        return true;
    }

    QByteArrayView Texto() const { return m_enPropio ? QByteArrayView(m_propio) : m_vista; }

private:
    QByteArrayView m_vista;
    QByteArray m_propio;
    bool m_enPropio = false;
    int m_piezas = 0;
};

enum class Etiqueta { Abierta, Vacia, Rota };

class Lector {
public:
    // The texts of 'hoja' are placed as if after 'base' bytes. With
    // 'aMitad', the rows are a piece from the middle of the sheet: its
    // first row must say its number.
    Lector(const EscanerXml &prefijos, std::span<const CeldasXlsx::Cadena> cadenas, LibroExcel::HojaCompacta &hoja,
           quint64 base, bool aMitad)
        : m_prefijos(prefijos), m_cadenas(cadenas), m_hoja(hoja), m_base(base), m_aMitad(aMitad)
    {
        const QList<int> &columnas = hoja.columnas;
        for (qsizetype j = 0; j < columnas.size(); ++j) {
            const int c = columnas[j];
            if (c < 0)
                continue;
            if (size_t(c) >= m_destinos.size())
                m_destinos.resize(size_t(c) + 1, -1);
            if (m_destinos[size_t(c)] < 0)
                m_destinos[size_t(c)] = int(j);
            else
                m_copias.push_back({size_t(j), size_t(m_destinos[size_t(c)])});
        }
    }

    // The whole rows in 'bloque': where the end tag of sheetData starts in
    // it, its size when the rows go on after it, or nothing.
    std::optional<qsizetype> Filas(QByteArrayView bloque)
    {
        m_inicio = bloque.data();
        m_p = m_inicio;
        m_fin = m_inicio + bloque.size();
        int &fila = m_fila;
        for (;;) {
            if (m_p == m_fin)
                return bloque.size();
            if (!EntreEtiquetas() || m_fin - m_p < 2)
                return std::nullopt;
            if (m_p[1] == '/') {
                const qsizetype cierre = m_p - m_inicio;
                if (!Cerrar("sheetData"))
                    return std::nullopt;
                return cierre;
            }
            ++m_p;
            if (!Es(Nombre(), "row"))
                return std::nullopt;
            QByteArrayView r;
            QByteArrayView nada;
            const Etiqueta etiqueta = Atributos(r, nada);
            if (etiqueta == Etiqueta::Rota)
                return std::nullopt;
            int siguiente = fila + 1;
            if (r.isEmpty() ? m_aMitad && fila < 0 : !CeldasXlsx::FilaSencilla(r, siguiente))
                return std::nullopt;
            if (m_primera < 0)
                m_primera = siguiente;
            ++m_leidas;
            // A row again or out of order is merged with its earlier cells:
            // the general reading does that.
            if (siguiente <= fila || siguiente >= LibroExcel::FilasMaximas)
                return std::nullopt;
            fila = siguiente;
            if (etiqueta == Etiqueta::Abierta && !Celdas(fila))
                return std::nullopt;
        }
    }

    int Primera() const { return m_primera; }
    int Ultima() const { return m_fila; }
    int Leidas() const { return m_leidas; }

private:
    // Only blanks between elements; a comment, an instruction or other
    // text is for the general reading.
    bool EntreEtiquetas()
    {
        while (m_p < m_fin && (*m_p == ' ' || *m_p == '\n' || *m_p == '\t'))
            ++m_p;
        return m_p < m_fin && *m_p == '<';
    }

    bool Blancos()
    {
        const char *antes = m_p;
        while (m_p < m_fin && Tabla.Es(*m_p, Separador))
            ++m_p;
        return m_p != antes;
    }

    // A name as XML has it, of at most one colon with text on both sides;
    // empty when there is none.
    QByteArrayView Nombre()
    {
        const char *inicio = m_p;
        if (m_p >= m_fin || !Tabla.Es(*m_p, Inicial))
            return {};
        const char *dos = nullptr;
        for (++m_p; m_p < m_fin && Tabla.Es(*m_p, DeNombre); ++m_p)
            if (*m_p == ':') {
                if (dos)
                    return {};
                dos = m_p;
            }
        if (dos && dos + 1 == m_p)
            return {};
        return QByteArrayView(inicio, m_p - inicio);
    }

    // At "</": the end tag of that name.
    bool Cerrar(QByteArrayView nombre)
    {
        if (m_fin - m_p < 2 || m_p[0] != '<' || m_p[1] != '/')
            return false;
        m_p += 2;
        if (!Iguales(Nombre(), nombre))
            return false;
        Blancos();
        if (m_p >= m_fin || *m_p != '>')
            return false;
        ++m_p;
        return true;
    }

    // The attributes after a start tag's name, up to its end; r and t when
    // present. Declarations, references and characters past plain ASCII
    // are for the general reading.
    Etiqueta Atributos(QByteArrayView &r, QByteArrayView &t)
    {
        QByteArrayView vistos[8];
        int cuantos = 0;
        for (;;) {
            const bool blanco = Blancos();
            if (m_p >= m_fin)
                return Etiqueta::Rota;
            if (*m_p == '>') {
                ++m_p;
                return Etiqueta::Abierta;
            }
            if (*m_p == '/') {
                if (m_fin - m_p < 2 || m_p[1] != '>')
                    return Etiqueta::Rota;
                m_p += 2;
                return Etiqueta::Vacia;
            }
            const QByteArrayView nombre = Nombre();
            if (!blanco || nombre.isEmpty() || cuantos == 8 || (nombre.size() >= 5 && Es(nombre.first(5), "xmlns")) ||
                !m_prefijos.PrefijoDeclarado(nombre))
                return Etiqueta::Rota;
            Blancos();
            if (m_p >= m_fin || *m_p != '=')
                return Etiqueta::Rota;
            ++m_p;
            Blancos();
            if (m_p >= m_fin || (*m_p != '"' && *m_p != '\''))
                return Etiqueta::Rota;
            const char comilla = *m_p++;
            const char *inicio = m_p;
            while (m_p < m_fin && *m_p != comilla && Tabla.Es(*m_p, Sencilla))
                ++m_p;
            if (m_p >= m_fin || *m_p != comilla)
                return Etiqueta::Rota;
            const QByteArrayView valor(inicio, m_p - inicio);
            ++m_p;
            for (int i = 0; i < cuantos; ++i)
                if (Iguales(vistos[i], nombre))
                    return Etiqueta::Rota;
            vistos[cuantos++] = nombre;
            if (Es(nombre, "r"))
                r = valor;
            else if (Es(nombre, "t"))
                t = valor;
        }
    }

    // Character data up to the next tag; 'sencillo' when it is taken as it is.
    bool Texto(QByteArrayView &crudo, bool &sencillo)
    {
        const char *inicio = m_p;
        bool todo = true;
        while (m_p < m_fin && *m_p != '<') {
            todo &= Tabla.Es(*m_p, Sencilla);
            ++m_p;
        }
        crudo = QByteArrayView(inicio, m_p - inicio);
        sencillo = todo;
        return m_p < m_fin;
    }

    // An element of text only (<v>, <t>, <f>), just after its name.
    bool ElementoDeTexto(QByteArrayView nombre, bool guardar)
    {
        QByteArrayView nada, tambien;
        const Etiqueta etiqueta = Atributos(nada, tambien);
        if (etiqueta != Etiqueta::Abierta)
            return etiqueta == Etiqueta::Vacia && (!guardar || m_valor.Agregar({}, true, true));
        QByteArrayView crudo;
        bool sencillo = true;
        return Texto(crudo, sencillo) && m_valor.Agregar(crudo, sencillo, guardar) && Cerrar(nombre);
    }

    // The cells of a row, up to its end tag.
    bool Celdas(int fila)
    {
        const size_t ancho = size_t(m_hoja.columnas.size());
        const size_t inicio = m_hoja.celdas.size();
        bool alguna = false;
        if (fila > 0)
            m_hoja.celdas.resize(inicio + ancho);
        int columna = -1;
        for (;;) {
            if (!EntreEtiquetas() || m_fin - m_p < 2)
                return false;
            if (m_p[1] == '/') {
                if (!Cerrar("row"))
                    return false;
                break;
            }
            ++m_p;
            if (!Es(Nombre(), "c"))
                return false;
            QByteArrayView r, t;
            const Etiqueta etiqueta = Atributos(r, t);
            if (etiqueta == Etiqueta::Rota)
                return false;
            int siguiente = columna + 1;
            int enFila = fila;
            if (!r.isEmpty() && (!CeldasXlsx::ReferenciaSencilla(r, enFila, siguiente) || enFila != fila))
                return false;
            // A cell again or to the left: the general reading keeps the last.
            if (siguiente <= columna || siguiente >= LibroExcel::ColumnasMaximas)
                return false;
            columna = siguiente;
            const int destino =
                fila > 0 && size_t(columna) < m_destinos.size() ? m_destinos[size_t(columna)] : -1;
            if (etiqueta == Etiqueta::Vacia)
                continue;
            bool hayValor = false;
            bool enriquecido = false;
            if (!Contenido(destino >= 0, hayValor, enriquecido))
                return false;
            if (!hayValor || destino < 0)
                continue;
            if (!Poner(m_hoja.celdas[inicio + size_t(destino)], t, enriquecido))
                return false;
            alguna = true;
        }
        if (fila == 0)
            return true;
        if (!alguna) {
            m_hoja.celdas.resize(inicio);
            return true;
        }
        for (const auto &[a, de] : m_copias)
            m_hoja.celdas[inicio + a] = m_hoja.celdas[inicio + de];
        m_hoja.filas << qint32(fila + 1);
        return true;
    }

    // A cell's children up to its end tag: the last <v> or <is> gives its value.
    bool Contenido(bool guardar, bool &hayValor, bool &enriquecido)
    {
        for (;;) {
            if (!EntreEtiquetas() || m_fin - m_p < 2)
                return false;
            if (m_p[1] == '/')
                return Cerrar("c");
            ++m_p;
            const QByteArrayView nombre = Nombre();
            if (Es(nombre, "v")) {
                m_valor.Reiniciar();
                if (!ElementoDeTexto(nombre, guardar))
                    return false;
                hayValor = true;
                enriquecido = false;
            } else if (Es(nombre, "is")) {
                m_valor.Reiniciar();
                if (!Runs(guardar))
                    return false;
                hayValor = true;
                enriquecido = true;
            } else if (Es(nombre, "f")) {
                if (!ElementoDeTexto(nombre, false))
                    return false;
            } else {
                return false;
            }
        }
    }

    // The <t> runs of an <is>, just after its name, joined.
    bool Runs(bool guardar)
    {
        QByteArrayView nada, tambien;
        const Etiqueta etiqueta = Atributos(nada, tambien);
        if (etiqueta != Etiqueta::Abierta)
            return etiqueta == Etiqueta::Vacia;
        for (;;) {
            if (!EntreEtiquetas() || m_fin - m_p < 2)
                return false;
            if (m_p[1] == '/')
                return Cerrar("is");
            ++m_p;
            const QByteArrayView nombre = Nombre();
            if (!Es(nombre, "t") || !ElementoDeTexto(nombre, guardar))
                return false;
        }
    }

    // The value of a kept cell by its type, as the general reading types it.
    bool Poner(Celda &celda, QByteArrayView tipo, bool enriquecido)
    {
        const QByteArrayView texto = m_valor.Texto();
        if (Es(tipo, "s")) {
            const std::optional<int> indice = CeldasXlsx::IndiceDeBytes(texto);
            if (!indice || enriquecido)
                return false;
            celda.tipo = Celda::Tipo::Texto;
            if (size_t(*indice) < m_cadenas.size()) {
                celda.desde = m_cadenas[size_t(*indice)].desde;
                celda.largo = m_cadenas[size_t(*indice)].largo;
            } else {
                celda.desde = 0;
                celda.largo = 0;
            }
            return true;
        }
        if (const std::optional<double> numero = CeldasXlsx::Numerica(tipo, texto)) {
            celda.tipo = Celda::Tipo::Numero;
            celda.numero = *numero;
            return true;
        }
        celda.tipo = Celda::Tipo::Texto;
        celda.desde = m_base + m_hoja.textos.size();
        celda.largo = quint32(texto.size());
        if (!texto.isEmpty())
            m_hoja.textos.append(texto.data(), size_t(texto.size()));
        return true;
    }

    const char *m_inicio = nullptr;
    const char *m_p = nullptr;
    const char *m_fin = nullptr;
    const EscanerXml &m_prefijos;
    std::span<const CeldasXlsx::Cadena> m_cadenas;
    LibroExcel::HojaCompacta &m_hoja;
    quint64 m_base;
    bool m_aMitad;
    int m_fila = -1;
    int m_primera = -1;
    int m_leidas = 0;
    std::vector<int> m_destinos; // the chosen column of each sheet column, -1 none
    std::vector<std::pair<size_t, size_t>> m_copias; // a column chosen twice: where, from where
    Valor m_valor;
};

// Whether the document around the rows (the part with sheetData emptied)
// is read alike here and by the general reading, with no row or cell in it.
bool Entorno(QByteArrayView documento)
{
    EscanerXml xml(documento);
    for (;;) {
        switch (xml.Siguiente()) {
        case EscanerXml::Evento::FinDocumento:
            return true;
        case EscanerXml::Evento::Desconocido:
            return false;
        case EscanerXml::Evento::Inicio:
            if (xml.Nombre() == "row" || xml.Nombre() == "c")
                return false;
            break;
        default:
            break;
        }
    }
}

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
struct Paginas {
    void *desde = nullptr;
    size_t largo = 0;
};

// The whole large pages inside that room.
Paginas Alineadas(void *datos, size_t largo)
{
    constexpr uintptr_t Grande = 2 * 1024 * 1024;
    const uintptr_t desde = (reinterpret_cast<uintptr_t>(datos) + Grande - 1) & ~(Grande - 1);
    const uintptr_t hasta = (reinterpret_cast<uintptr_t>(datos) + largo) & ~(Grande - 1);
    if (hasta <= desde)
        return {};
    return {reinterpret_cast<void *>(desde), size_t(hasta - desde)};
}
#endif

// A piece of the rows, cut after a row's end tag, read on its own.
struct Parte {
    std::vector<char> bytes;
    bool aMitad = false;
    LibroExcel::HojaCompacta hoja; // its rows; its texts placed after the shared strings
    std::optional<qsizetype> cierre;
    int primera = -1;
    int ultima = -1;
    int leidas = 0;
    bool lista = false;
};

} // namespace

struct CeldasXlsx::Lectura::Estado {
    enum class Paso { Cabeza, Filas, Hecha, Rota } paso = Paso::Cabeza;
    std::span<const Cadena> cadenas;
    LibroExcel::HojaCompacta &hoja;
    qint64 total;
    int hilos = -1;
    quint64 base = hoja.textos.size(); // the shared strings' bytes at the head of textos
    QByteArray cabeza; // the part up to sheetData's start tag
    QByteArray cola;   // from sheetData's end tag
    std::optional<EscanerXml> previo;

    // The pieces go to a few threads; they are joined in order.
    std::mutex mutex;
    std::condition_variable cambio;
    std::deque<std::unique_ptr<Parte>> enOrden;
    std::deque<Parte *> pendientes;
    std::vector<std::thread> obreros;
    bool parar = false;
    bool primeraParte = true;
    bool enCola = false;
    bool reservada = false;
    int ultimaFila = -1;
    std::thread poblador;

    ~Estado()
    {
        {
            std::lock_guard candado(mutex);
            parar = true;
        }
        cambio.notify_all();
        for (std::thread &obrero : obreros)
            obrero.join();
        if (poblador.joinable())
            poblador.join();
    }

    void Leer(Parte &parte) const
    {
        try {
            parte.hoja.columnas = hoja.columnas;
            Lector lector(*previo, cadenas, parte.hoja, base, parte.aMitad);
            parte.cierre = lector.Filas(QByteArrayView(parte.bytes.data(), qsizetype(parte.bytes.size())));
            parte.primera = lector.Primera();
            parte.ultima = lector.Ultima();
            parte.leidas = lector.Leidas();
        } catch (const std::bad_alloc &) {
            // On a thread of its own nothing may escape: the piece is
            // unread, and the sheet goes to the other reading.
            parte.cierre.reset();
        }
    }

    void Obrero()
    {
        for (;;) {
            Parte *parte = nullptr;
            {
                std::unique_lock candado(mutex);
                cambio.wait(candado, [this] { return parar || !pendientes.empty(); });
                if (parar)
                    return;
                parte = pendientes.front();
                pendientes.pop_front();
            }
            Leer(*parte);
            {
                std::lock_guard candado(mutex);
                parte->lista = true;
            }
            cambio.notify_all();
        }
    }

    void Empezar()
    {
        const unsigned nucleos = std::thread::hardware_concurrency();
        const int cuantos = hilos >= 0 ? hilos : nucleos > 4 ? int(qMin(nucleos - 3, 3u)) : 0;
        try {
            for (int i = 0; i < cuantos; ++i)
                obreros.emplace_back([this] { Obrero(); });
        } catch (const std::system_error &) {
            // Fewer threads, or none: the pieces are read here.
        }
    }

    void Dar(QByteArrayView bytes)
    {
        auto parte = std::make_unique<Parte>();
        parte->bytes.assign(bytes.begin(), bytes.end());
        parte->aMitad = !primeraParte;
        primeraParte = false;
        if (obreros.empty()) {
            Leer(*parte);
            parte->lista = true;
            enOrden.push_back(std::move(parte));
            return;
        }
        std::lock_guard candado(mutex);
        pendientes.push_back(parte.get());
        enOrden.push_back(std::move(parte));
        cambio.notify_all();
    }

    // The pieces read, in order; with 'todas' all of them, else as many
    // as are ready, waiting only when too many are on their way.
    bool Unir(bool todas)
    {
        for (;;) {
            std::unique_ptr<Parte> parte;
            {
                std::unique_lock candado(mutex);
                if (enOrden.empty())
                    return true;
                if (!enOrden.front()->lista) {
                    if (!todas && enOrden.size() <= 2 * obreros.size())
                        return true;
                    cambio.wait(candado, [this] { return enOrden.front()->lista; });
                }
                parte = std::move(enOrden.front());
                enOrden.pop_front();
            }
            if (!Juntar(*parte))
                return false;
        }
    }

    bool Juntar(Parte &parte)
    {
        if (enCola) {
            cola.append(parte.bytes.data(), qsizetype(parte.bytes.size()));
            return true;
        }
        if (!parte.cierre)
            return false;
        if (parte.primera >= 0) {
            // Rising across the pieces as within each.
            if (parte.primera <= ultimaFila)
                return false;
            ultimaFila = parte.ultima;
        }
        if (!reservada && parte.leidas > 16)
            Reservar(parte);
        const size_t inicio = hoja.celdas.size();
        hoja.celdas.insert(hoja.celdas.end(), parte.hoja.celdas.begin(), parte.hoja.celdas.end());
        const quint64 desplazamiento = hoja.textos.size() - base;
        if (desplazamiento > 0)
            for (size_t i = inicio; i < hoja.celdas.size(); ++i) {
                Celda &celda = hoja.celdas[i];
                if (celda.tipo == Celda::Tipo::Texto && celda.desde >= base)
                    celda.desde += desplazamiento;
            }
        hoja.textos.append(parte.hoja.textos);
        hoja.filas.append(parte.hoja.filas);
        if (*parte.cierre < qsizetype(parte.bytes.size())) {
            enCola = true;
            cola.append(parte.bytes.data() + *parte.cierre, qsizetype(parte.bytes.size()) - *parte.cierre);
        }
        return true;
    }

    // Room for the rows to come, judged by the first piece's bytes and texts.
    void Reservar(const Parte &parte)
    {
        reservada = true;
        const double porFila = qMax(double(parte.bytes.size()) / parte.leidas, 16.0);
        const double textoPorFila = double(parte.hoja.textos.size()) / parte.leidas;
        // A first piece of short rows must not lay out room for more cells
        // than the sheet's bytes could hold (a stored cell takes more bytes
        // of XML than of room) nor for rows past the limit.
        const size_t ancho = size_t(qMax<qsizetype>(1, hoja.columnas.size()));
        const size_t filas = std::min({size_t(double(total) / porFila * 1.05) + 1, size_t(LibroExcel::FilasMaximas),
                                       size_t(total) / (ancho * sizeof(Celda)) + 1});
        hoja.celdas.reserve(filas * size_t(hoja.columnas.size()));
        hoja.filas.reserve(qsizetype(filas));
        hoja.textos.reserve(hoja.textos.size() + size_t(double(filas) * textoPorFila * 1.05));
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
        // Tens of megabytes of cells are first touched page by page, which
        // costs as much as reading them: in pages of two megabytes where
        // the system has them, and laid out ahead on another thread (the
        // kernel's doing, which leaves what is written there alone).
        const Paginas celdas = Alineadas(hoja.celdas.data(), hoja.celdas.capacity() * sizeof(Celda));
        const Paginas textos = Alineadas(hoja.textos.data(), hoja.textos.capacity());
        for (const Paginas &paginas : {celdas, textos})
            if (paginas.largo > 0)
                madvise(paginas.desde, paginas.largo, MADV_HUGEPAGE);
        try {
            poblador = std::thread([celdas, textos] {
                for (const Paginas &paginas : {celdas, textos})
                    if (paginas.largo > 0)
                        madvise(paginas.desde, paginas.largo, MADV_POPULATE_WRITE);
            });
        } catch (const std::system_error &) {
            // Without a thread the reading touches its pages itself.
        }
#endif
    }

    // Where the rows start once the head is whole: at most its bytes taken.
    qsizetype Cabeza(QByteArrayView bytes, bool ultimo)
    {
        // Before sheetData nothing but elements: its first start tag is
        // then the one the reading meets.
        const qsizetype hojaDatos = bytes.indexOf("<sheetData");
        const qsizetype mayor = hojaDatos < 0 ? -1 : bytes.indexOf('>', hojaDatos);
        if (mayor < 0) {
            // The head is searched again with every piece: a sheet whose
            // rows do not start within a few megabytes (a prefixed
            // sheetData, say) is left to the other reading at once.
            if (ultimo || bytes.size() > MayorSinCorte)
                paso = Paso::Rota;
            return 0;
        }
        const QByteArrayView antes = bytes.first(hojaDatos);
        const qsizetype declaracion = antes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if ((!Tabla.Es(bytes[hojaDatos + 10], Separador) && bytes[hojaDatos + 10] != '>') ||
            bytes[mayor - 1] == '/' || antes.contains("<!") || antes.indexOf("<?", declaracion + 1) >= 0 ||
            antes.contains(":sheetData")) {
            paso = Paso::Rota;
            return 0;
        }
        cabeza = bytes.first(mayor + 1).toByteArray();
        previo.emplace(cabeza);
        for (;;) {
            const EscanerXml::Evento evento = previo->Siguiente();
            if (evento == EscanerXml::Evento::Inicio && previo->Nombre() == "sheetData")
                break;
            if (evento == EscanerXml::Evento::Desconocido || evento == EscanerXml::Evento::FinDocumento ||
                (evento == EscanerXml::Evento::Inicio && (previo->Nombre() == "row" || previo->Nombre() == "c"))) {
                paso = Paso::Rota;
                return 0;
            }
        }
        Empezar();
        paso = Paso::Filas;
        return cabeza.size();
    }
};

CeldasXlsx::Lectura::Lectura(std::span<const Cadena> cadenas, LibroExcel::HojaCompacta &hoja, qint64 total,
                             int hilos)
    : m_estado(new Estado{.cadenas = cadenas, .hoja = hoja, .total = total, .hilos = hilos})
{
}

CeldasXlsx::Lectura::~Lectura() = default;

qsizetype CeldasXlsx::Lectura::Dar(QByteArrayView bytes, bool ultimo)
{
    using Paso = Estado::Paso;
    Estado &e = *m_estado;
    qsizetype tomados = 0;
    if (e.paso == Paso::Cabeza)
        tomados = e.Cabeza(bytes, ultimo);
    if (e.paso == Paso::Filas) {
        QByteArrayView resto = bytes.sliced(tomados);
        if (!ultimo) {
            // Whole rows only: "</row>" is nowhere else in a part this
            // reader takes.
            const qsizetype fin = resto.lastIndexOf("</row>");
            if (fin < 0 && resto.size() > MayorSinCorte) {
                // Rows ended some other way ("</x:row>"): searched again
                // with every piece, they would cost the square of the size.
                e.paso = Paso::Rota;
                return -1;
            }
            resto = resto.first(fin < 0 ? 0 : fin + 6);
        }
        if (!resto.isEmpty())
            e.Dar(resto);
        tomados += resto.size();
        if (!e.Unir(ultimo))
            e.paso = Paso::Rota;
        else if (ultimo)
            e.paso = e.enCola && Entorno(QByteArray(e.cabeza + e.cola)) ? Paso::Hecha : Paso::Rota;
    }
    if (ultimo && e.paso != Paso::Hecha)
        e.paso = Paso::Rota;
    return e.paso == Paso::Rota ? -1 : tomados;
}

bool CeldasXlsx::Lectura::Hecha() const
{
    return m_estado->paso == Estado::Paso::Hecha;
}
