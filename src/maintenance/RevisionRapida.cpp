// The check of a whole sheet at the pace of a bulk import: most cells are
// plain ASCII texts that no rule changes and numbers of a few digits, and
// those are judged on their bytes and their double. Anything else (accents,
// blanks to trim or fold, odd numbers, every refusal) goes to the cell's
// own check in RevisionCeldas, which stays the rule.
#include "ModImportacion.h"

#include "ImportacionCampos.h"
#include "RevisionCeldas.h"
#include "RevisionRapida.h"
#include "core/common/ReglaRFC.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace ModImportacion {

namespace {

using namespace ImportacionCampos;
using Celda = LibroExcel::HojaCompacta::Celda;
using Valor = Renglones::Valor;

// A value of the row being checked: its bytes stay where they are (the
// sheet's texts, the fixed values) or in the row's own buffer.
struct Salida {
    Valor::Tipo tipo = Valor::Tipo::Nulo;
    quint32 largo = 0;
    qint64 entero = 0;
    const char *datos = nullptr; // null: at 'propio' in the row's buffer
    size_t propio = 0;
};

// A value the reference gave, in the form the rows keep.
Salida DeVariant(const QVariant &valor, std::string &propios)
{
    Salida s;
    QByteArray bytes;
    s.tipo = RevisionCeldas::Guardado(valor, &s.entero, &bytes);
    if (s.tipo == Valor::Tipo::Texto) {
        s.propio = propios.size();
        s.largo = quint32(bytes.size());
        propios.append(bytes.constData(), size_t(bytes.size()));
    }
    return s;
}

// Fixed values and what an empty cell stores, worked out once through the
// reference and kept with their bytes.
struct Plan {
    struct Columna {
        const Campo *campo = nullptr;
        int destino = -1;        // -1: required in the sheet, never stored
        bool vacioHecho = false; // false: an empty cell is the reference's to judge
        Salida vacio;
    };
    QList<Columna> columnas;
    std::vector<Salida> fijos; // one per stored column
    std::string bytes;         // the texts of both

    explicit Plan(Catalogo catalogo)
    {
        const QList<Campo> &campos = Campos(catalogo);
        const QList<Destino> &destinos = Destinos(catalogo);
        for (const Destino &destino : destinos)
            fijos.push_back(DeVariant(destino.fijo, bytes));
        for (qsizetype c = 0; c < campos.size(); ++c) {
            Columna columna;
            columna.campo = &campos[c];
            for (qsizetype d = 0; d < destinos.size(); ++d)
                if (destinos[d].campo == c)
                    columna.destino = int(d);
            QVariant valor;
            QString error;
            columna.vacioHecho = RevisionCeldas::ConvertirCelda(campos[c], QVariant(), 0, valor, error);
            if (columna.vacioHecho)
                columna.vacio = DeVariant(valor, bytes);
            columnas << columna;
        }
        // Only now are the bytes where they stay.
        for (Salida &fijo : fijos)
            Apuntar(fijo);
        for (Columna &columna : columnas)
            Apuntar(columna.vacio);
    }

    void Apuntar(Salida &salida) const
    {
        if (salida.tipo == Valor::Tipo::Texto)
            salida.datos = bytes.data() + salida.propio;
    }
};

enum class Llenado { Vacia, Llena, Dudosa };

// Whether the cell counts as empty, when its bytes tell: blanks are the
// ASCII ones the trimming removes, and any other byte below 0x80 fills it.
Llenado Llenura(const LibroExcel::HojaCompacta &hoja, const Celda &celda)
{
    switch (celda.tipo) {
    case Celda::Tipo::Vacia:
        return Llenado::Vacia;
    case Celda::Tipo::Numero:
        return Llenado::Llena;
    case Celda::Tipo::Texto:
        break;
    }
    for (const char c : hoja.Texto(celda)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ' || (b >= '\t' && b <= '\r'))
            continue;
        return b < 0x80 ? Llenado::Llena : Llenado::Dudosa;
    }
    return Llenado::Vacia;
}

// 10^0 .. 10^18.
constexpr std::array<qint64, 19> Potencias10 = [] {
    std::array<qint64, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// mantisa / 10^decimales written out, "-0.05" for -5 and 2.
size_t Escribir(qint64 mantisa, int decimales, char *texto)
{
    char cifras[24];
    char *q = cifras + sizeof cifras;
    auto resto = quint64(mantisa < 0 ? -mantisa : mantisa);
    int escritas = 0;
    do {
        *--q = char('0' + resto % 10);
        resto /= 10;
        if (++escritas == decimales)
            *--q = '.';
    } while (resto != 0 || escritas < decimales);
    if (*q == '.')
        *--q = '0';
    if (mantisa < 0)
        *--q = '-';
    const auto largo = size_t(cifras + sizeof cifras - q);
    std::copy(q, cifras + sizeof cifras, texto);
    return largo;
}

// A number's shortest text as whole digits and the decimals among them.
struct Cifras {
    qint64 mantisa = 0;
    int decimales = 0;
};

// Whole numbers and amounts of a few decimals, the usual cells, without the
// general search: below 10^9 two numbers of six decimals lie further apart
// than neighbouring doubles, so the fewest decimals that give the double
// back are its shortest text.
std::optional<Cifras> CifrasCortas(double d)
{
    if (std::fabs(d) < 1e9) {
        for (int k = 0; k <= 6; ++k) {
            const double mantisa = std::nearbyint(d * double(Potencias10[size_t(k)]));
            if (mantisa / double(Potencias10[size_t(k)]) == d)
                return Cifras{qint64(mantisa), k};
        }
    } else if (std::fabs(d) < 1e15 && std::trunc(d) == d) {
        return Cifras{qint64(d), 0};
    }
    return std::nullopt;
}

// Whether a number is left to the reference: past 10^15 a fixed text may
// spell digits the double does not carry, and a negative zero.
bool NumeroRaro(double d)
{
    return !(std::fabs(d) < 1e15) || (d == 0 && std::signbit(d));
}

// The shortest text of a number as the reference writes it; 0 when it is
// left to the reference.
size_t TextoNumero(double d, char *texto, size_t cabe)
{
    if (NumeroRaro(d))
        return 0;
    if (const std::optional<Cifras> cifras = CifrasCortas(d))
        return Escribir(cifras->mantisa, cifras->decimales, texto);
    const std::to_chars_result r = std::to_chars(texto, texto + cabe, d, std::chars_format::fixed);
    return r.ec == std::errc() ? size_t(r.ptr - texto) : 0;
}

// The digits of a number's shortest text, through std::to_chars; nothing
// past 18 digits or 18 decimals, which the reference refuses.
std::optional<Cifras> CifrasLargas(double d)
{
    char texto[64];
    const std::to_chars_result r = std::to_chars(texto, texto + sizeof texto, d, std::chars_format::fixed);
    if (r.ec != std::errc())
        return std::nullopt;
    const char *p = texto;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    Cifras cifras;
    int significativas = 0;
    bool punto = false;
    for (; p < r.ptr; ++p) {
        if (*p == '.') {
            punto = true;
            continue;
        }
        if ((cifras.mantisa != 0 || *p != '0') && ++significativas > 18)
            return std::nullopt;
        cifras.mantisa = cifras.mantisa * 10 + (*p - '0');
        cifras.decimales += punto;
    }
    if (cifras.decimales > 18)
        return std::nullopt;
    if (negativo)
        cifras.mantisa = -cifras.mantisa;
    return cifras;
}

// Whether an amount of that many decimals keeps to the column's whole
// digits.
bool CabeImporte(const Cifras &cifras, int enteros)
{
    if (enteros >= int(Potencias10.size()))
        return true;
    const quint64 magnitud = cifras.mantisa < 0 ? 0 - quint64(cifras.mantisa) : quint64(cifras.mantisa);
    return magnitud / quint64(Potencias10[size_t(cifras.decimales)]) < quint64(Potencias10[size_t(enteros)]);
}

// An amount at four decimals, as its text is bound; false when left to the
// reference.
bool Importe(const Campo &campo, double d, std::string &propios, Salida &salida)
{
    if (NumeroRaro(d))
        return false;
    std::optional<Cifras> cifras = CifrasCortas(d);
    if (!cifras)
        cifras = CifrasLargas(d);
    if (!cifras)
        return false;
    if (cifras->decimales > EscalaImporte) {
        // Half away from zero to four decimals, each of them then written.
        const qint64 divisor = Potencias10[size_t(cifras->decimales - EscalaImporte)];
        const qint64 magnitud = cifras->mantisa < 0 ? -cifras->mantisa : cifras->mantisa;
        qint64 redondeada = magnitud / divisor;
        if ((magnitud % divisor) * 2 >= divisor)
            ++redondeada;
        cifras = Cifras{cifras->mantisa < 0 ? -redondeada : redondeada, EscalaImporte};
    }
    if (!CabeImporte(*cifras, campo.enteros))
        return false;
    char texto[32];
    salida.tipo = Valor::Tipo::Texto;
    salida.propio = propios.size();
    salida.largo = quint32(Escribir(cifras->mantisa, cifras->decimales, texto));
    propios.append(texto, salida.largo);
    return true;
}

bool Entero(const Campo &campo, double d, Salida &salida)
{
    if (!(d >= double(campo.minimo) && d <= double(campo.maximo)) || std::trunc(d) != d)
        return false;
    salida.tipo = Valor::Tipo::Entero;
    salida.entero = qint32(d);
    return true;
}

// A filled text cell in a text column that stores it as it is (or, for an
// RFC, in capitals): printable ASCII that no trimming, clean-up or length
// rule touches.
bool Texto(const Campo &campo, std::string_view texto, std::string &propios, Salida &salida)
{
    bool dobles = false;
    bool comilla = false;
    unsigned char previo = 0;
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            return false;
        dobles |= b == ' ' && previo == ' ';
        comilla |= b == '`';
        previo = b;
    }
    const bool orillas = texto.front() == ' ' || texto.back() == ' ';
    if (campo.largo > 0 && texto.size() > size_t(campo.largo))
        return false;
    if ((campo.normalizar && (dobles || comilla || orillas)) || (campo.mayusculas && dobles))
        return false;
    salida.tipo = Valor::Tipo::Texto;
    salida.largo = quint32(texto.size());
    switch (campo.regla) {
    case Regla::Codigo:
        if (orillas)
            return false;
        break;
    case Regla::RFC: {
        if (orillas)
            return false;
        const size_t desde = propios.size();
        for (const char c : texto)
            propios.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        if (!ReglaRFC::ConForma(QString::fromLatin1(propios.data() + desde, qsizetype(propios.size() - desde)))) {
            propios.resize(desde);
            return false;
        }
        salida.propio = desde;
        return true;
    }
    case Regla::CodigoPostal:
    case Regla::Ninguna:
        break;
    }
    salida.datos = texto.data();
    return true;
}

// A number cell in a text column: its shortest text, or a postal code of
// five digits.
bool TextoDeNumero(const Campo &campo, double d, std::string &propios, Salida &salida)
{
    if (campo.regla == Regla::RFC)
        return false; // digits alone are never an RFC
    char texto[64];
    size_t largo = TextoNumero(d, texto, sizeof texto);
    if (largo == 0)
        return false;
    if (campo.regla == Regla::CodigoPostal && d >= 0 && d < 100000 && std::trunc(d) == d) {
        auto cp = qint64(d);
        for (int k = 4; k >= 0; --k, cp /= 10)
            texto[k] = char('0' + cp % 10);
        largo = 5;
    }
    if (campo.largo > 0 && largo > size_t(campo.largo))
        return false;
    salida.tipo = Valor::Tipo::Texto;
    salida.largo = quint32(largo);
    salida.propio = propios.size();
    propios.append(texto, largo);
    return true;
}

// The cell judged here when it can be; false leaves it to the reference.
bool Rapida(const Plan::Columna &columna, const LibroExcel::HojaCompacta &hoja, const Celda &celda,
            Llenado llenado, std::string &propios, Salida &salida)
{
    if (llenado == Llenado::Vacia) {
        salida = columna.vacio;
        return columna.vacioHecho;
    }
    if (llenado == Llenado::Dudosa)
        return false;
    salida = Salida();
    const Campo &campo = *columna.campo;
    const bool numero = celda.tipo == Celda::Tipo::Numero;
    switch (campo.tipo) {
    case Tipo::Importe:
        return numero && Importe(campo, celda.numero, propios, salida);
    case Tipo::Entero:
        return numero && Entero(campo, celda.numero, salida);
    case Tipo::Texto:
        break;
    }
    if (numero)
        return TextoDeNumero(campo, celda.numero, propios, salida);
    return Texto(campo, hoja.Texto(celda), propios, salida);
}

const Plan &PlanDe(Catalogo catalogo)
{
    static const Plan articulos(Catalogo::Articulos);
    static const Plan clientes(Catalogo::Clientes);
    return catalogo == Catalogo::Articulos ? articulos : clientes;
}

// What a stretch of rows gives besides its values, which it writes in
// place from its first row's slot on, and its texts, which start at 0.
struct Tramo {
    qsizetype desde = 0;
    qsizetype hasta = 0;
    qsizetype guardados = 0; // rows whose values were written
    std::string textos;
    QList<qint32> filas;
    QStringList errores;
    qint32 procesados = 0;
    std::exception_ptr fallo;
};

// The rows [tramo.desde, tramo.hasta) of the sheet, their values from
// 'valores' on (room for every row).
void ConvertirTramo(const Plan &plan, const LibroExcel::HojaCompacta &hoja, Tramo &tramo, Valor *valores)
{
    const qsizetype campos = plan.columnas.size();
    const qsizetype leidas = qMin(hoja.columnas.size(), campos);
    const qsizetype renglones = tramo.hasta - tramo.desde;
    tramo.filas.reserve(renglones);
    // Nearly all of the sheet's text is kept, and a number's text is short.
    tramo.textos.reserve(size_t(double(hoja.textos.size()) * double(renglones) /
                                double(qMax<qsizetype>(1, hoja.Renglones()))) +
                         plan.fijos.size() * size_t(renglones) * 4);

    static const Celda ausente{};
    std::vector<Llenado> llenados(size_t(campos), Llenado::Vacia);
    std::vector<Salida> datos;
    std::string propios;
    Valor *v = valores;
    for (qsizetype i = tramo.desde; i < tramo.hasta; ++i) {
        bool vacio = true;
        for (qsizetype c = 0; c < leidas; ++c) {
            const Celda &celda = hoja.En(i, c);
            Llenado llenado = Llenura(hoja, celda);
            if (llenado == Llenado::Dudosa && RevisionCeldas::CeldaVacia(hoja.Valor(celda)))
                llenado = Llenado::Vacia;
            llenados[size_t(c)] = llenado;
            vacio = vacio && llenado == Llenado::Vacia;
        }
        if (vacio)
            continue;
        ++tramo.procesados;
        const qint32 fila = hoja.filas[i];
        datos = plan.fijos;
        propios.clear();
        bool valida = true;
        for (qsizetype c = 0; c < campos && valida; ++c) {
            const Plan::Columna &columna = plan.columnas[c];
            if (columna.destino < 0)
                continue;
            const Celda &celda = c < leidas ? hoja.En(i, c) : ausente;
            Salida &salida = datos[size_t(columna.destino)];
            if (Rapida(columna, hoja, celda, llenados[size_t(c)], propios, salida))
                continue;
            QVariant valor;
            QString error;
            valida = RevisionCeldas::ConvertirCelda(*columna.campo, hoja.Valor(celda), fila, valor, error);
            if (valida)
                salida = DeVariant(valor, propios);
            else
                tramo.errores << error;
        }
        if (!valida)
            continue;
        tramo.filas << fila;
        ++tramo.guardados;
        for (const Salida &salida : datos) {
            *v = Valor();
            v->tipo = salida.tipo;
            if (salida.tipo == Valor::Tipo::Entero) {
                v->entero = salida.entero;
            } else if (salida.tipo == Valor::Tipo::Texto) {
                v->desde = tramo.textos.size();
                v->largo = salida.largo;
                tramo.textos.append(salida.datos ? salida.datos : propios.data() + salida.propio,
                                    salida.largo);
            }
            ++v;
        }
    }
}

} // namespace

Renglones Convertir(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja)
{
    // A few threads pay once each has some thousands of rows.
    constexpr qsizetype RenglonesPorHilo = 8192;
    constexpr qsizetype MasHilos = 4;
    const qsizetype hilos = qBound<qsizetype>(1, qsizetype(std::thread::hardware_concurrency()), MasHilos);
    return RevisionRapida::ConvertirEnTramos(catalogo, hoja,
                                             qMin(hilos, hoja.Renglones() / RenglonesPorHilo));
}

} // namespace ModImportacion

namespace RevisionRapida {

ModImportacion::Renglones ConvertirEnTramos(ModImportacion::Catalogo catalogo,
                                            const LibroExcel::HojaCompacta &hoja, qsizetype tramos)
{
    using namespace ModImportacion;
    const Plan &plan = PlanDe(catalogo);
    const qsizetype n = hoja.Renglones();
    tramos = qBound<qsizetype>(1, tramos, qMax<qsizetype>(1, n));
    Renglones renglones;
    renglones.ancho = qsizetype(plan.fijos.size());
    const auto ancho = size_t(renglones.ancho);
    // Room for every row, so that each stretch writes its values in place.
    renglones.valores.resize(size_t(n) * ancho);

    std::vector<Tramo> partes(static_cast<size_t>(tramos));
    for (qsizetype t = 0; t < tramos; ++t) {
        partes[size_t(t)].desde = n * t / tramos;
        partes[size_t(t)].hasta = n * (t + 1) / tramos;
    }
    // Nothing may escape a thread of its own: a failure (memory run out)
    // is kept with its stretch and raised here once all are done.
    const auto convertir = [&](Tramo &tramo) {
        try {
            ConvertirTramo(plan, hoja, tramo, renglones.valores.data() + size_t(tramo.desde) * ancho);
        } catch (...) {
            tramo.fallo = std::current_exception();
        }
    };
    // The first stretch on this thread, each other on its own; one that
    // gets no thread is checked here too.
    {
        std::vector<std::jthread> hilos;
        hilos.reserve(partes.size());
        for (size_t t = 1; t < partes.size(); ++t) {
            try {
                hilos.emplace_back(convertir, std::ref(partes[t]));
            } catch (const std::system_error &) {
                convertir(partes[t]);
            }
        }
        convertir(partes[0]);
    }

    for (const Tramo &tramo : partes)
        if (tramo.fallo)
            std::rethrow_exception(tramo.fallo);

    // Joined in sheet order: each stretch's values moved up to the end of
    // the previous ones, its texts after theirs.
    size_t textos = 0;
    for (const Tramo &tramo : partes)
        textos += tramo.textos.size();
    renglones.textos.reserve(textos);
    size_t guardados = 0;
    for (Tramo &tramo : partes) {
        const quint64 corrimiento = renglones.textos.size();
        renglones.textos += tramo.textos;
        Renglones::Valor *origen = renglones.valores.data() + size_t(tramo.desde) * ancho;
        Renglones::Valor *destino = renglones.valores.data() + guardados * ancho;
        const size_t cuantos = size_t(tramo.guardados) * ancho;
        for (size_t k = 0; k < cuantos && (origen != destino || corrimiento != 0); ++k) {
            Renglones::Valor v = origen[k];
            if (v.tipo == Renglones::Valor::Tipo::Texto)
                v.desde += corrimiento;
            destino[k] = v;
        }
        guardados += size_t(tramo.guardados);
        renglones.filas += tramo.filas;
        renglones.errores += tramo.errores;
        renglones.procesados += tramo.procesados;
    }
    renglones.valores.resize(guardados * ancho);
    return renglones;
}

} // namespace RevisionRapida
