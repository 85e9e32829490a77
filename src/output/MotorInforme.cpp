/*
 * Turns a layout and its rows into a Documento of placed page items, in twips. Ejecutar resets the
 * run state and lets ReportStart adjust the layout. A Formateador then reads the rows, binds each
 * section's controls to the current row, runs the section's Format event and lays the controls out
 * into a Banda. A Paginador puts those bands on pages between page headers and footers, splitting
 * them at forced breaks or at lines that cut no control. A sub-report runs through a nested
 * Formateador into one band. Any cancellation throws Cancelado, which unwinds to Ejecutar and
 * empties the document.
 */
#include "MotorInforme.h"

#include "CodigoBarras.h"
#include "Informe.h"
#include "MedidaTexto.h"

#include "core/base/Formato.h"
#include "core/db/Fechas.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Thrown when an event or the source cancelled the run; caught by Ejecutar.
struct Cancelado {};

// Marks a layout as running for as long as the guard lives.
class Corriendo {
public:
    // Copying is deleted, so exactly one guard clears the flag when it goes out of scope.
    explicit Corriendo(EstadoInforme &estado) : m_estado(estado) { m_estado.corriendo = true; }
    ~Corriendo() { m_estado.corriendo = false; }
    Corriendo(const Corriendo &) = delete;
    Corriendo &operator=(const Corriendo &) = delete;

private:
    EstadoInforme &m_estado;
};

// Twips a pixel of a picture without its own resolution (96 dpi).
constexpr int TwipsPorPixel = 15;

// What the page fills into an item once it knows it.
enum class Relleno { Nada, NumeroPagina, TotalPaginas };

// relleno marks a page number or page total whose text only the Paginador can set. patron is the
// field's output format for that number.
struct ElementoBanda {
    ElementoDocumento e;
    Relleno relleno = Relleno::Nada;
    QString patron;
};

// A formatted section: its items with tops from the band's top, the spans a
// page break may not cut (a control, a sub-report's row), and the forced
// breaks of its page-break controls.
struct Banda {
    bool visible = false;
    int alto = 0;
    QColor fondo;
    QString seccion;
    int fila = -1;
    QList<ElementoBanda> elementos;
    // Each pair is a top and a bottom that a page cut may touch but must not fall strictly
    // between.
    QList<QPair<int, int>> bloques;
    // The tops of forced page breaks, in twips from the band's top.
    QList<int> saltos;

    // Items, spans and breaks move together, so a band stays consistent after it is stacked or
    // split. Only items take dx, since spans and breaks are vertical.
    void Desplazar(int dx, int dy)
    {
        for (ElementoBanda &e : elementos)
            e.e.lugar.translate(dx, dy);
        for (auto &b : bloques)
            b = {b.first + dy, b.second + dy};
        for (int &s : saltos)
            s += dy;
    }
    // alto and visible are left as they are. Callers set the height themselves.
    void Anexar(const Banda &otra)
    {
        elementos += otra.elementos;
        bloques += otra.bloques;
        saltos += otra.saltos;
    }
};

bool EsTipo(const QVariant &v, QMetaType tipo)
{
    return v.metaType() == tipo;
}

// A date of a row: the driver's date, or SQLite's text, as the wall clock
// it holds.
std::optional<QDateTime> FechaDe(const QVariant &v)
{
    // Only date, datetime and string values are tried, so a number is never read as a date.
    if (v.typeId() != QMetaType::QDateTime && v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDateTime f = ModEstandar::LeerFecha(v);
    if (!f.isValid())
        return std::nullopt;
    return f;
}

bool PatronNumerico(const QString &patron)
{
    // A pattern containing 0 or # is numeric. Any other pattern is tried as a date pattern.
    return patron.contains(u'0') || patron.contains(u'#');
}

// A value as a field shows it. Without a pattern numbers take the default
// conversion (0.000001 gives "1E-06") and dates the form SQLite keeps them
// in, so both drivers print alike; a value the pattern cannot take prints
// as it is.
QString TextoDe(const QVariant &v, const QString &patron)
{
    if (v.isNull())
        return {};
    if (patron.isEmpty()) {
        if (EsTipo(v, QMetaType::fromType<Decimal>()) || v.typeId() == QMetaType::Double ||
            v.typeId() == QMetaType::Float)
            if (const auto d = NumeroDeValor(v))
                return TextoNumero(*d);
        if (v.typeId() == QMetaType::QDateTime)
            return Formato(v.toDateTime(), QStringLiteral("yyyy-mm-dd hh:nn:ss"));
        if (v.typeId() == QMetaType::QDate)
            return Formato(v.toDate(), QStringLiteral("yyyy-mm-dd"));
        if (v.typeId() == QMetaType::QByteArray)
            return {};
        return v.toString();
    }
    if (PatronNumerico(patron)) {
        // A blank string under a numeric pattern prints as it is rather than as a formatted
        // number.
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return v.toString();
        if (const auto d = NumeroDeValor(v))
            return Formato(*d, patron);
    } else if (const auto f = FechaDe(v)) {
        return Formato(*f, patron);
    }
    // The fallback call has an empty pattern, so it takes the first branch and cannot recurse
    // again.
    return TextoDe(v, {});
}

QString TextoEntero(int n, const QString &patron)
{
    // For example, page 3 with pattern "000" goes through Formato as a Decimal. With no pattern it
    // prints "3".
    return patron.isEmpty() ? QString::number(n) : Formato(Decimal(n), patron);
}

// Applies a function to every control, those inside frames too.
void Recorrer(const std::vector<std::unique_ptr<ControlInforme>> &controles,
              const std::function<void(ControlInforme &)> &hacer)
{
    // Depth-first: a frame is visited before the controls inside it.
    for (const auto &c : controles) {
        hacer(*c);
        if (c->clase() == ControlInforme::Clase::Marco)
            Recorrer(static_cast<MarcoInforme &>(*c).Controles, hacer);
    }
}

QList<SeccionInforme *> Secciones(Informe &inf)
{
    // Every section of the layout, group headers and footers included, so summaries in any of them
    // are found.
    QList<SeccionInforme *> lista{&inf.ReportHeader, &inf.PageHeader};
    for (const auto &g : inf.Grupos)
        lista << &g->Encabezado;
    lista << &inf.Detail;
    for (const auto &g : inf.Grupos)
        lista << &g->Pie;
    lista << &inf.PageFooter << &inf.ReportFooter;
    return lista;
}

// The picture as the box shows it: its item's place and the image cut to it.
void ColocarImagen(const ImagenInforme &c, const QRect &caja, ElementoDocumento &e)
{
    const QImage &img = c.Picture;
    e.lugar = caja;
    e.imagen = img;
    // Estirar uses the whole box, and so does a null picture.
    if (c.SizeMode == ImagenInforme::Ajuste::Estirar || img.isNull())
        return;
    if (c.SizeMode == ImagenInforme::Ajuste::Zoom) {
        // Zoom keeps the aspect ratio and centres the picture. For example, a 100×100 picture in a
        // 300×150 box scales by min(3, 1.5) = 1.5 to 150×150, placed 75 twips in from the left.
        const double escala = qMin(double(caja.width()) / img.width(), double(caja.height()) / img.height());
        const QSize tam(qRound(img.width() * escala), qRound(img.height() * escala));
        e.lugar = QRect(caja.left() + (caja.width() - tam.width()) / 2, caja.top() + (caja.height() - tam.height()) / 2,
                        tam.width(), tam.height());
        return;
    }
    // Natural size, cut at the box.
    const double twipsX = img.dotsPerMeterX() > 0 ? 1440.0 / (img.dotsPerMeterX() * 0.0254) : TwipsPorPixel;
    const double twipsY = img.dotsPerMeterY() > 0 ? 1440.0 / (img.dotsPerMeterY() * 0.0254) : TwipsPorPixel;
    // Only the pixels that fit are kept. For example, a 1500-twip-wide box at 15 twips per pixel
    // takes at most 100 columns.
    const int px = qMin(img.width(), int(caja.width() / twipsX));
    const int py = qMin(img.height(), int(caja.height() / twipsY));
    e.imagen = img.copy(0, 0, px, py);
    e.lugar = QRect(caja.left(), caja.top(), qRound(px * twipsX), qRound(py * twipsY));
}

// Formats the sections of one layout: binding, summaries, events, growth.
class Formateador {
public:
    // anchoUtil is the printable width that Ancho returns, for the band backgrounds drawn by the
    // Paginador.
    Formateador(Informe &inf, int anchoUtil) : m_inf(inf), m_ancho(anchoUtil) {}

    EstadoInforme &E() const { return MotorInforme::Estado(m_inf); }

    void Verificar() const
    {
        // Called after each event and after a failed read. Throwing unwinds the whole run, nested
        // sub-reports included.
        if (E().cancelado)
            throw Cancelado{};
    }

    // Reads the rows and finds the summaries.
    void Preparar()
    {
        // The run state is reset on every run, so a second run starts from no rows and no error.
        E().filas = {};
        E().cancelado = false;
        E().error = {};
        E().fila = -1;
        E().finDeDatos = false;
        if (m_inf.DataSource) {
            ErrorBD error;
            // A failed read hands its error to the layout's Cancelar, then Verificar throws once
            // the state is cancelled.
            if (!m_inf.DataSource->Leer(E().filas, error)) {
                m_inf.Cancelar(error);
                Verificar();
            }
        }
        m_acumuladores.clear();
        for (SeccionInforme *s : Secciones(m_inf)) {
            const int grupoSeccion = GrupoDe(*s);
            Recorrer(s->Controles, [&](ControlInforme &c) {
                if (c.clase() != ControlInforme::Clase::Campo)
                    return;
                auto &campo = static_cast<CampoInforme &>(c);
                if (campo.SummaryType != CampoInforme::Resumen::Suma && campo.SummaryType != CampoInforme::Resumen::Cuenta)
                    return;
                int grupo = -1;
                // -1 means the summary runs over the whole report. IniciarGrupo only resets groups
                // 0 and up, so such a summary is never reset. A SummaryGroup name that matches no
                // group also gives -1.
                if (campo.SummaryRunning == CampoInforme::Alcance::Grupo)
                    grupo = campo.SummaryGroup.isEmpty() ? grupoSeccion : GrupoPorNombre(campo.SummaryGroup);
                m_acumuladores.push_back({&campo, grupo, Decimal(), 0});
            });
        }
    }

    // Called just before group g's header is formatted, so that group's summaries restart at each
    // new group value.
    void IniciarGrupo(int g)
    {
        for (Acumulador &a : m_acumuladores)
            if (a.grupo == g) {
                a.suma = Decimal();
                a.cuenta = 0;
            }
    }

    void Acumular(int fila)
    {
        for (Acumulador &a : m_acumuladores) {
            const QVariant v = a.campo->DataField.isEmpty() ? QVariant() : E().filas.Valor(fila, a.campo->DataField);
            // A count with no DataField counts every row. A count with one counts only non-null
            // values. A sum adds what NumeroDeValor can read and skips the rest.
            if (a.campo->SummaryType == CampoInforme::Resumen::Cuenta) {
                if (a.campo->DataField.isEmpty() || !v.isNull())
                    ++a.cuenta;
            } else if (const auto d = NumeroDeValor(v)) {
                a.suma += *d;
            }
        }
    }

    Banda Formatear(SeccionInforme &s, int fila)
    {
        E().fila = fila;
        // Binding comes before the Format event, so the event sees the row's values and can still
        // change them before the layout is built.
        Enlazar(s.Controles, fila);
        if (s.Format) {
            s.Format();
            // The check comes right after the event, so a cancel from inside Format stops the run
            // before anything of this section is laid out.
            Verificar();
        }
        Banda b;
        b.visible = s.Visible;
        b.seccion = s.Name;
        b.fila = fila;
        b.fondo = s.BackColor;
        if (s.Visible)
            b.alto = Construir(s.Controles, s.Height, s.Name, fila, b);
        // A place prints only what the band's own formatting gave it.
        Recorrer(s.Controles, [](ControlInforme &c) {
            if (c.clase() == ControlInforme::Clase::SubInforme)
                static_cast<SubInforme &>(c).Report = nullptr;
        });
        return b;
    }

    // The data part of a run: group headers, details and group footers in
    // order, each band handed to 'colocar'.
    void RecorrerDatos(const std::function<void(Banda)> &colocar)
    {
        const int n = int(m_inf.Grupos.size());
        // Headers go outer to inner, and each resets its group's summaries before it is formatted.
        const auto cabeceras = [&](int desde, int fila) {
            for (int g = desde; g < n; ++g) {
                IniciarGrupo(g);
                colocar(Formatear(m_inf.Grupos[g]->Encabezado, fila));
            }
        };
        // Footers go inner to outer, each formatted with the last row of its group.
        const auto pies = [&](int desde, int fila) {
            for (int g = n - 1; g >= desde; --g)
                colocar(Formatear(m_inf.Grupos[g]->Pie, fila));
        };
        // Without a source, the detail prints once with row -1.
        if (!m_inf.DataSource) {
            cabeceras(0, -1);
            colocar(Formatear(m_inf.Detail, -1));
            E().finDeDatos = true;
            pies(0, -1);
            return;
        }
        const int filas = int(E().filas.filas.size());
        // With zero rows the detail is still formatted, but its band is dropped, so it never
        // prints.
        if (filas == 0) {
            cabeceras(0, -1);
            // The detail's event still learns that the data is over.
            E().finDeDatos = true;
            Formatear(m_inf.Detail, -1);
            pies(0, -1);
            return;
        }
        cabeceras(0, 0);
        for (int i = 0; i < filas; ++i) {
            if (i > 0) {
                // For example, with groups A (outer) and B, a change of A at row 3 gives footers B
                // then A with row 2, then headers A then B with row 3. A change of B alone only
                // closes and reopens B.
                const int ruptura = Ruptura(i);
                if (ruptura < n) {
                    pies(ruptura, i - 1);
                    cabeceras(ruptura, i);
                }
            }
            // The row is added before its detail is formatted, so a running total in the detail
            // already includes that row.
            Acumular(i);
            colocar(Formatear(m_inf.Detail, i));
        }
        // finDeDatos is set before the last footers, so their events see that the data is over.
        E().finDeDatos = true;
        pies(0, filas - 1);
    }

    // With no rows, both PrimeraFila and UltimaFila give -1.
    int PrimeraFila() const { return E().filas.filas.isEmpty() ? -1 : 0; }
    int UltimaFila() const { return int(E().filas.filas.size()) - 1; }
    int Ancho() const { return m_ancho; }

private:
    struct Acumulador {
        CampoInforme *campo;
        int grupo;
        Decimal suma;
        qint64 cuenta;
    };

    int GrupoDe(const SeccionInforme &s) const
    {
        // Sections are matched by address, not by name.
        for (int g = 0; g < int(m_inf.Grupos.size()); ++g)
            if (&m_inf.Grupos[g]->Encabezado == &s || &m_inf.Grupos[g]->Pie == &s)
                return g;
        return -1;
    }

    int GrupoPorNombre(const QString &nombre) const
    {
        for (int g = 0; g < int(m_inf.Grupos.size()); ++g)
            if (m_inf.Grupos[g]->Encabezado.Name.compare(nombre, Qt::CaseInsensitive) == 0 ||
                m_inf.Grupos[g]->Pie.Name.compare(nombre, Qt::CaseInsensitive) == 0)
                return g;
        return -1;
    }

    // The outermost group whose column changes at row i, or the number of
    // groups when none does.
    int Ruptura(int i) const
    {
        // Groups are tried from the outermost. A group with no column, or with a column the rows
        // lack, never breaks.
        for (int g = 0; g < int(m_inf.Grupos.size()); ++g) {
            const QString &columna = m_inf.Grupos[g]->DataField;
            if (columna.isEmpty() || !E().filas.Tiene(columna))
                continue;
            if (E().filas.Valor(i - 1, columna) != E().filas.Valor(i, columna))
                return g;
        }
        return int(m_inf.Grupos.size());
    }

    QString TextoResumen(const CampoInforme &campo) const
    {
        for (const Acumulador &a : m_acumuladores)
            if (a.campo == &campo) {
                // Counts are turned into Decimal, so sums and counts go through the same
                // formatting.
                const Decimal valor = campo.SummaryType == CampoInforme::Resumen::Suma ? a.suma : Decimal(a.cuenta);
                return campo.OutputFormat.isEmpty() ? TextoNumero(valor) : Formato(valor, campo.OutputFormat);
            }
        return {};
    }

    void Enlazar(const std::vector<std::unique_ptr<ControlInforme>> &controles, int fila)
    {
        const FilasInforme &filas = E().filas;
        const bool hayOrigen = bool(m_inf.DataSource);
        Recorrer(controles, [&](ControlInforme &c) {
            switch (c.clase()) {
            case ControlInforme::Clase::Campo: {
                auto &campo = static_cast<CampoInforme &>(c);
                switch (campo.SummaryType) {
                case CampoInforme::Resumen::Suma:
                case CampoInforme::Resumen::Cuenta:
                    campo.Text = TextoResumen(campo);
                    break;
                case CampoInforme::Resumen::NumeroPagina:
                case CampoInforme::Resumen::TotalPaginas:
                    // Both page number and page total take the current page at bind time. The
                    // Paginador later writes the real values into the placed items.
                    campo.Text = TextoEntero(E().pagina, campo.OutputFormat);
                    break;
                case CampoInforme::Resumen::Ninguno:
                    // With no source or no DataField, the field keeps whatever text it already
                    // has.
                    if (hayOrigen && !campo.DataField.isEmpty() && (fila < 0 || filas.Tiene(campo.DataField)))
                        campo.Text = TextoDe(filas.Valor(fila, campo.DataField), campo.OutputFormat);
                    break;
                }
                break;
            }
            case ControlInforme::Clase::Imagen: {
                auto &imagen = static_cast<ImagenInforme &>(c);
                if (hayOrigen && !imagen.DataField.isEmpty() && (fila < 0 || filas.Tiene(imagen.DataField)))
                    imagen.Picture = QImage::fromData(filas.Valor(fila, imagen.DataField).toByteArray());
                break;
            }
            case ControlInforme::Clase::CodigoBarras: {
                auto &codigo = static_cast<CodigoBarrasInforme &>(c);
                if (hayOrigen && !codigo.DataField.isEmpty() && (fila < 0 || filas.Tiene(codigo.DataField)))
                    codigo.Caption = TextoDe(filas.Valor(fila, codigo.DataField), {});
                break;
            }
            default:
                break;
            }
        });
    }

    ElementoDocumento Elemento(ElementoDocumento::Tipo tipo, const QString &seccion, int fila,
                               const ControlInforme &c, const QRect &lugar) const
    {
        ElementoDocumento e;
        e.tipo = tipo;
        e.seccion = seccion;
        e.fila = fila;
        e.control = c.Name;
        e.lugar = lugar;
        return e;
    }

    ElementoDocumento ElementoTexto(const QString &seccion, int fila, const ControlTextoInforme &t,
                                    const QRect &lugar) const
    {
        ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Texto, seccion, fila, t, lugar);
        e.texto = t.TextoActual();
        e.letra = MedidaTexto::LetraFija(t.Font);
        e.color = t.ForeColor;
        e.fondo = t.BackColor;
        e.alineacion = t.Alignment;
        e.ajustar = t.WordWrap;
        e.ajustarEnCualquierParte = t.WrapAnywhere;
        return e;
    }

    // One control laid out from (0, 0): its items, the spans no break may
    // cut and its height once grown.
    struct Pieza {
        ControlInforme *c = nullptr;
        int alto = 0;
        int desplazamiento = 0;
        Banda contenido;
    };

    Pieza Medir(ControlInforme &c, const QString &seccion, int fila)
    {
        // Every piece is laid out from (0, 0). Construir moves it to its control's place later.
        Pieza p;
        p.c = &c;
        p.alto = c.Height;
        const QRect caja(0, 0, c.Width, c.Height);
        Banda &b = p.contenido;
        switch (c.clase()) {
        case ControlInforme::Clase::Etiqueta:
        case ControlInforme::Clase::Campo: {
            const auto &t = static_cast<const ControlTextoInforme &>(c);
            // CanGrow text grows to its measured height but never drops below the designed height.
            if (t.CanGrow)
                p.alto = qMax(c.Height, MedidaTexto::Alto(t.TextoActual(), t.Font, c.Width, t.WordWrap || t.WrapAnywhere,
                                                          t.WrapAnywhere));
            ElementoBanda e{ElementoTexto(seccion, fila, t, QRect(0, 0, c.Width, p.alto)), Relleno::Nada, {}};
            if (c.clase() == ControlInforme::Clase::Campo) {
                const auto &campo = static_cast<const CampoInforme &>(c);
                if (campo.SummaryType == CampoInforme::Resumen::NumeroPagina)
                    e.relleno = Relleno::NumeroPagina;
                else if (campo.SummaryType == CampoInforme::Resumen::TotalPaginas)
                    e.relleno = Relleno::TotalPaginas;
                e.patron = campo.OutputFormat;
            }
            b.elementos << e;
            break;
        }
        case ControlInforme::Clase::Linea: {
            const auto &l = static_cast<const LineaInforme &>(c);
            // The rectangle is taken relative to the lower corner coordinates, so the line's
            // direction survives. For example, X1 = 100 and X2 = 0 run from x 100 to x 0.
            const int x = qMin(l.X1, l.X2), y = qMin(l.Y1, l.Y2);
            ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Linea, seccion, fila, c,
                                           QRect(QPoint(l.X1 - x, l.Y1 - y), QPoint(l.X2 - x, l.Y2 - y)));
            e.borde = l.LineColor;
            e.grosor = l.LineWeight;
            b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            break;
        }
        case ControlInforme::Clase::Figura: {
            const auto &f = static_cast<const FiguraInforme &>(c);
            ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Rectangulo, seccion, fila, c, caja);
            e.fondo = f.BackColor;
            e.borde = f.LineColor;
            e.grosor = f.LineWeight;
            b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            break;
        }
        case ControlInforme::Clase::Imagen: {
            const auto &i = static_cast<const ImagenInforme &>(c);
            if (i.Picture.isNull())
                break;
            ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Imagen, seccion, fila, c, caja);
            ColocarImagen(i, caja, e);
            b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            break;
        }
        case ControlInforme::Clase::CodigoBarras: {
            const auto &cb = static_cast<const CodigoBarrasInforme &>(c);
            const QFont letra = MedidaTexto::LetraFija(cb.Font);
            // The caption takes its measured height from the bottom of the control, and the bars
            // get what is left, never less than 0.
            const int altoTexto = cb.ShowText ? MedidaTexto::Alto(cb.Caption, letra, c.Width, false, false) : 0;
            const QImage barras = CodigoBarras::Generar(cb.Style, cb.Caption);
            if (!barras.isNull()) {
                ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Imagen, seccion, fila, c,
                                               QRect(0, 0, c.Width, qMax(c.Height - altoTexto, 0)));
                e.imagen = barras;
                b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            }
            if (cb.ShowText) {
                ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Texto, seccion, fila, c,
                                               QRect(0, qMax(c.Height - altoTexto, 0), c.Width, altoTexto));
                e.texto = cb.Caption;
                e.letra = letra;
                e.alineacion = Qt::AlignHCenter | Qt::AlignTop;
                b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            }
            break;
        }
        case ControlInforme::Clase::Marco: {
            auto &m = static_cast<MarcoInforme &>(c);
            Banda dentro;
            // A frame lays out its own controls, so its height can grow. It draws a rectangle only
            // when it has a background or a border.
            p.alto = Construir(m.Controles, m.Height, seccion, fila, dentro);
            if (m.BackColor.isValid() || m.LineWeight > 0) {
                ElementoDocumento e = Elemento(ElementoDocumento::Tipo::Rectangulo, seccion, fila, c,
                                               QRect(0, 0, c.Width, p.alto));
                e.fondo = m.BackColor;
                e.borde = m.LineColor;
                e.grosor = m.LineWeight;
                b.elementos << ElementoBanda{e, Relleno::Nada, {}};
            }
            b.Anexar(dentro);
            break;
        }
        case ControlInforme::Clase::SubInforme: {
            auto &lugar = static_cast<SubInforme &>(c);
            if (!lugar.Report)
                break;
            Banda hijo = EjecutarHijo(*lugar.Report, c.Width);
            // The place grows to the sub-report's height but never shrinks below its design.
            p.alto = qMax(c.Height, hijo.alto);
            b.Anexar(hijo);
            break;
        }
        case ControlInforme::Clase::SaltoPagina:
            break;
        }
        return p;
    }

    static bool Dentro(const ControlInforme &c, const ControlInforme &caja)
    {
        return c.Left >= caja.Left && c.Top >= caja.Top && c.Left + c.Width <= caja.Left + caja.Width &&
               c.Top + c.Height <= caja.Top + caja.Height;
    }

    // Whether the two share some width; a line or an empty control still
    // stands on one twip.
    static bool Solapan(const ControlInforme &a, const ControlInforme &b)
    {
        // Each control counts as at least one twip wide. For example, a line of width 0 at Left
        // 100 overlaps a control that spans 50 to 150.
        return a.Left < b.Left + qMax(b.Width, 1) && b.Left < a.Left + qMax(a.Width, 1);
    }

    // Only shapes (Figura) count as boxes that carry what lies inside them.
    static bool EsCaja(const Pieza &p) { return p.c->clase() == ControlInforme::Clase::Figura; }

    // How far the piece's bottom went down.
    static int Bajada(const Pieza &p) { return p.desplazamiento + p.alto - p.c->Height; }

    // Grown text and filled places push down what lies below them within
    // their width, and what they pushed pushes on; what stands beside them
    // stays as designed, so a column of totals keeps together beside the
    // amount in words. A box drawn around controls reaches as far down as
    // they went, so that it still holds them, pushes in the same way and
    // carries what it holds. 'piezas' come by their tops.
    static void Empujar(std::vector<Pieza> &piezas)
    {
        // Every band of every row comes here: most grew nothing.
        if (std::none_of(piezas.begin(), piezas.end(), [](const Pieza &p) { return p.alto > p.c->Height; }))
            return;
        // A box before what it holds, even at the same top.
        std::vector<Pieza *> orden;
        for (Pieza &p : piezas)
            orden.push_back(&p);
        std::stable_sort(orden.begin(), orden.end(), [](const Pieza *a, const Pieza *b) {
            // On a tie of tops a box sorts first, so it is processed before the controls it holds.
            return a->c->Top < b->c->Top || (a->c->Top == b->c->Top && EsCaja(*a) && !EsCaja(*b));
        });
        std::vector<Pieza *> cajas;
        for (size_t i = 0; i < orden.size(); ++i) {
            Pieza &p = *orden[i];
            for (size_t j = 0; j < i; ++j) {
                const Pieza &q = *orden[j];
                const bool guarda = EsCaja(q) && Dentro(*p.c, *q.c);
                // A piece inside a box moves with that box. A piece wholly below an earlier piece
                // that shares its width moves below that piece's new bottom. The largest of these
                // moves wins.
                if (guarda || (q.c->Top + q.c->Height <= p.c->Top && Solapan(*q.c, *p.c)))
                    p.desplazamiento = qMax(p.desplazamiento, guarda ? q.desplazamiento : Bajada(q));
            }
            const int bajada = Bajada(p);
            for (Pieza *caja : cajas)
                if (Dentro(*p.c, *caja->c) && Bajada(*caja) < bajada)
                    caja->alto = caja->c->Height + bajada - caja->desplazamiento;
            if (EsCaja(p))
                cajas.push_back(&p);
        }
        for (Pieza *caja : cajas)
            for (ElementoBanda &e : caja->contenido.elementos)
                e.e.lugar.setHeight(caja->alto);
    }

    // Lays the controls out from (0, 0) into 'b', moved as Empujar says; the
    // height grows by what grew or was pushed within it, and what lies below
    // it is cut. Returns the height.
    int Construir(const std::vector<std::unique_ptr<ControlInforme>> &controles, int limite, const QString &seccion,
                  int fila, Banda &b)
    {
        std::vector<Pieza> piezas;
        QList<SaltoPagina *> saltos;
        for (const auto &c : controles) {
            // Hidden controls take no space and push nothing. Enabled page breaks are kept apart,
            // and disabled ones are ignored.
            if (!c->Visible)
                continue;
            if (c->clase() == ControlInforme::Clase::SaltoPagina) {
                if (static_cast<SaltoPagina &>(*c).Enabled)
                    saltos << static_cast<SaltoPagina *>(c.get());
                continue;
            }
            piezas.push_back(Medir(*c, seccion, fila));
        }
        // The sort is stable, so controls with equal tops keep their design order.
        std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza &a, const Pieza &b) { return a.c->Top < b.c->Top; });
        Empujar(piezas);

        int alto = limite;
        for (const Pieza &p : piezas) {
            const int crecimiento = p.desplazamiento + p.alto - p.c->Height;
            // Only pieces that start above the limit can grow the band. For example, with a limit
            // of 1000, a control at Top 800 and Height 300 that grows by 200 gives min(1100, 1000)
            // + 200 = 1200.
            if (crecimiento > 0 && p.c->Top < limite)
                alto = qMax(alto, qMin(p.c->Top + p.c->Height, limite) + crecimiento);
        }
        for (Pieza &p : piezas) {
            const int top = p.c->Top + p.desplazamiento;
            const bool esLinea = p.c->clase() == ControlInforme::Clase::Linea;
            // What was placed below the height stays cut however far the
            // band grew beside it; a line on the edge still prints.
            if ((esLinea ? p.c->Top > limite : p.c->Top >= limite) ||
                (top >= alto && !(esLinea && top == alto)))
                continue;
            p.contenido.Desplazar(p.c->Left, top);
            for (ElementoBanda &e : p.contenido.elementos) {
                QRect &r = e.e.lugar;
                const bool linea = e.e.tipo == ElementoDocumento::Tipo::Linea;
                // Items that start at or below the height are dropped. Non-line items that cross
                // it are cut.
                if (linea ? r.top() > alto : r.top() >= alto)
                    continue;
                if (!linea && r.top() + r.height() > alto)
                    Recortar(e.e, alto - r.top());
                b.elementos << e;
                if (!linea)
                    b.bloques << qMakePair(r.top(), r.top() + r.height());
            }
            for (const auto &bloque : p.contenido.bloques)
                if (bloque.first < alto)
                    b.bloques << qMakePair(bloque.first, qMin(bloque.second, alto));
            for (int s : p.contenido.saltos)
                if (s < alto)
                    b.saltos << s;
        }
        // A break spans the page: whatever above it went down takes it along.
        for (SaltoPagina *s : saltos) {
            // A break moves down by the largest Bajada of the pieces entirely above it.
            int top = s->Top;
            for (const Pieza &q : piezas)
                if (q.c->Top + q.c->Height <= s->Top)
                    top = qMax(top, s->Top + Bajada(q));
            if (top < alto)
                b.saltos << top;
        }
        return alto;
    }

public:
    // Cuts an item to 'alto' twips from its top; a picture loses the same
    // share of its rows.
    static void Recortar(ElementoDocumento &e, int alto)
    {
        alto = qMax(alto, 0);
        if (e.tipo == ElementoDocumento::Tipo::Imagen && !e.imagen.isNull() && e.lugar.height() > 0) {
            // For example, a picture of 200 rows shown 1000 twips tall and cut to 250 keeps 50
            // rows, and never fewer than 1.
            const int filas = e.imagen.height() * alto / e.lugar.height();
            e.imagen = e.imagen.copy(0, 0, e.imagen.width(), qMax(filas, 1));
        }
        e.lugar.setHeight(alto);
    }

    // A sub-report's run inside a place 'ancho' twips wide: its report
    // header, groups, details and report footer one under the other. Its
    // page header and footer never print.
    Banda EjecutarHijo(Informe &hijo, int ancho)
    {
        // A sub-report that is already running, such as one placed inside itself, gives an empty
        // band instead of recursing.
        if (MotorInforme::Estado(hijo).corriendo)
            return {};
        const Corriendo corriendo(MotorInforme::Estado(hijo));
        Formateador f(hijo, ancho);
        Banda total;
        int y = 0;
        // Visible bands are stacked one under the other. A band background spans the place's whole
        // width.
        const auto colocar = [&](Banda b) {
            if (!b.visible)
                return;
            b.Desplazar(0, y);
            if (b.fondo.isValid()) {
                ElementoDocumento e;
                e.tipo = ElementoDocumento::Tipo::Rectangulo;
                e.seccion = b.seccion;
                e.fila = b.fila;
                e.lugar = QRect(0, y, ancho, b.alto);
                e.fondo = b.fondo;
                e.grosor = 0;
                total.elementos << ElementoBanda{e, Relleno::Nada, {}};
            }
            total.Anexar(b);
            // A row of the sub-report moves to the next page whole.
            if (b.alto > 0)
                total.bloques << qMakePair(y, y + b.alto);
            y += b.alto;
        };
        try {
            f.Preparar();
            colocar(f.Formatear(hijo.ReportHeader, f.PrimeraFila()));
            f.RecorrerDatos(colocar);
            colocar(f.Formatear(hijo.ReportFooter, f.UltimaFila()));
        } catch (const Cancelado &) {
            // The child's error passes to the parent layout, and the rethrow ends the parent's run
            // too.
            m_inf.Cancelar(MotorInforme::Estado(hijo).error);
            throw;
        }
        // Breaks inside a sub-report do not break the page of its parent.
        total.saltos.clear();
        total.alto = y;
        return total;
    }

private:
    Informe &m_inf;
    int m_ancho;
    std::vector<Acumulador> m_acumuladores;
};

// Places the bands of the top-level run on pages.
class Paginador {
public:
    Paginador(Informe &inf, Documento &doc, Formateador &f) : m_inf(inf), m_doc(doc), m_f(f)
    {
        m_altoPapel = doc.tamano.height();
    }

    void Ejecutar()
    {
        // The first page starts without a page header, so the report header prints above it on
        // page 1.
        NuevaPagina(false);
        Colocar(m_f.Formatear(m_inf.ReportHeader, m_f.PrimeraFila()));
        ColocarEncabezado();
        m_f.RecorrerDatos([this](Banda b) { Colocar(std::move(b)); });
        Colocar(m_f.Formatear(m_inf.ReportFooter, m_f.UltimaFila()));
        CerrarPagina();
        const int total = int(m_doc.paginas.size());
        // Page totals are filled only after every page is closed, by page index and item index.
        for (const Pendiente &p : m_totales)
            m_doc.paginas[p.pagina].elementos[p.indice].texto = TextoEntero(total, p.patron);
    }

private:
    struct Pendiente {
        int pagina;
        int indice;
        QString patron;
    };

    EstadoInforme &E() const { return MotorInforme::Estado(m_inf); }

    void NuevaPagina(bool conEncabezado)
    {
        // The previous page is closed first, which places its footer.
        if (!m_doc.paginas.isEmpty())
            CerrarPagina();
        m_doc.paginas.append(PaginaDocumento{});
        E().pagina = int(m_doc.paginas.size());
        m_y = m_inf.TopMargin;
        // The footer's height is kept free at the bottom, so body bands stop at m_limite.
        m_pieReservado = m_inf.PageFooter.Visible ? m_inf.PageFooter.Height : 0;
        m_limite = m_altoPapel - m_inf.BottomMargin - m_pieReservado;
        if (conEncabezado)
            ColocarEncabezado();
        else
            m_cuerpo = m_y;
    }

    void ColocarEncabezado()
    {
        // The header is formatted with the run state's current row, the row last formatted.
        Banda b = m_f.Formatear(m_inf.PageHeader, E().fila);
        if (b.visible) {
            // A header taller than the free space is cut to fit it.
            if (b.alto > m_limite - m_y)
                b = Partir(b, qMax(m_limite - m_y, 0), true).first;
            Poner(b);
        }
        m_cuerpo = m_y;
    }

    void CerrarPagina()
    {
        Banda b = m_f.Formatear(m_inf.PageFooter, E().fila);
        if (b.visible) {
            // The footer always goes at its reserved place, whatever m_y has reached.
            m_y = m_altoPapel - m_inf.BottomMargin - m_pieReservado;
            Poner(b);
        }
    }

    void Colocar(Banda b)
    {
        if (!b.visible)
            return;
        // Breaks are taken top down. After each split the remaining breaks are already relative to
        // the lower part.
        std::sort(b.saltos.begin(), b.saltos.end());
        while (!b.saltos.isEmpty()) {
            const int salto = b.saltos.takeFirst();
            auto [arriba, abajo] = Partir(b, salto, false);
            ColocarSinSaltos(arriba);
            // A break at the very top of a fresh page adds no empty page.
            if (m_y != m_cuerpo || !arriba.elementos.isEmpty())
                NuevaPagina(true);
            b = abajo;
        }
        ColocarSinSaltos(b);
    }

    void ColocarSinSaltos(Banda b)
    {
        for (;;) {
            const int espacio = m_limite - m_y;
            // If the band fits, it is placed as it is.
            if (b.alto <= espacio) {
                Poner(b);
                return;
            }
            const int corte = LineaDeCorte(b, espacio);
            const bool fresca = m_y == m_cuerpo;
            // With no clean line on a page that already holds something, the whole band moves to a
            // new page.
            if (corte <= 0 && !fresca) {
                NuevaPagina(true);
                continue;
            }
            if (espacio <= 0) { // the page header fills the page
                Poner(b);
                return;
            }
            // A clean line, or a band taller than a page that must be cut.
            auto [arriba, resto] = Partir(b, corte > 0 ? corte : espacio, corte <= 0);
            Poner(arriba);
            // If nothing was below the split, the band is finished.
            if (resto.elementos.isEmpty())
                return;
            NuevaPagina(true);
            b = resto;
        }
    }

    // The lowest line within 'espacio' that cuts no control and no row of a
    // sub-report; 0 when there is none.
    static int LineaDeCorte(const Banda &b, int espacio)
    {
        // The candidates are the free space and every span edge within (0, espacio]. The highest
        // one that no span strictly straddles wins.
        QList<int> candidatos{espacio};
        for (const auto &bloque : b.bloques) {
            if (bloque.first > 0 && bloque.first <= espacio)
                candidatos << bloque.first;
            if (bloque.second > 0 && bloque.second <= espacio)
                candidatos << bloque.second;
        }
        std::sort(candidatos.begin(), candidatos.end(), std::greater<int>());
        for (int c : candidatos) {
            const bool cruza = std::any_of(b.bloques.begin(), b.bloques.end(),
                                           [c](const QPair<int, int> &x) { return x.first < c && c < x.second; });
            if (!cruza)
                return c;
        }
        return 0;
    }

    // The band above line 'y' and the rest below it, moved up. With
    // 'cortar', items crossing the line are cut there; otherwise none does.
    static std::pair<Banda, Banda> Partir(const Banda &b, int y, bool cortar)
    {
        Banda arriba = b, abajo = b;
        arriba.elementos.clear();
        arriba.bloques.clear();
        arriba.saltos.clear();
        abajo.elementos.clear();
        abajo.bloques.clear();
        abajo.saltos.clear();
        arriba.alto = y;
        abajo.alto = qMax(b.alto - y, 0);
        for (ElementoBanda e : b.elementos) {
            // An item goes to the upper part if its top is above y. QRect's bottom is top plus
            // height minus 1, so the + 1 tests its real lower edge.
            if (e.e.lugar.top() < y) {
                if (cortar && e.e.tipo != ElementoDocumento::Tipo::Linea && e.e.lugar.bottom() + 1 > y)
                    Formateador::Recortar(e.e, y - e.e.lugar.top());
                arriba.elementos << e;
            } else {
                e.e.lugar.translate(0, -y);
                abajo.elementos << e;
            }
        }
        for (const auto &x : b.bloques) {
            if (x.first < y)
                arriba.bloques << qMakePair(x.first, qMin(x.second, y));
            else
                abajo.bloques << qMakePair(x.first - y, x.second - y);
        }
        // Breaks at or above y are dropped, and the ones below are moved up by y.
        for (int s : b.saltos)
            if (s > y)
                abajo.saltos << s - y;
        return {arriba, abajo};
    }

    void Poner(const Banda &b)
    {
        PaginaDocumento &pagina = m_doc.paginas.last();
        const int numero = int(m_doc.paginas.size());
        if (b.fondo.isValid() && b.alto > 0) {
            ElementoDocumento e;
            e.tipo = ElementoDocumento::Tipo::Rectangulo;
            e.seccion = b.seccion;
            e.fila = b.fila;
            e.lugar = QRect(m_inf.LeftMargin, m_y, m_f.Ancho(), b.alto);
            e.fondo = b.fondo;
            e.grosor = 0;
            pagina.elementos << e;
        }
        for (ElementoBanda e : b.elementos) {
            // Items move by the left margin and the current y. A page number is filled at once,
            // and a page total is recorded for Ejecutar to fill at the end.
            e.e.lugar.translate(m_inf.LeftMargin, m_y);
            if (e.relleno == Relleno::NumeroPagina)
                e.e.texto = TextoEntero(numero, e.patron);
            else if (e.relleno == Relleno::TotalPaginas)
                m_totales.append({numero - 1, int(pagina.elementos.size()), e.patron});
            pagina.elementos << e.e;
        }
        m_y += b.alto;
    }

    Informe &m_inf;
    Documento &m_doc;
    Formateador &m_f;
    int m_altoPapel = 0;
    int m_y = 0;
    int m_limite = 0;
    int m_cuerpo = 0;
    int m_pieReservado = 0;
    QList<Pendiente> m_totales;
};

} // namespace

EstadoInforme &MotorInforme::Estado(Informe &informe)
{
    // The state lives inside the layout, so nested runs and events reach it through the layout.
    return informe.m_estado;
}

bool MotorInforme::Ejecutar(Informe &informe, Documento &documento)
{
    // A run started from one of its own events would overwrite the rows and
    // pages it stands on.
    if (informe.m_estado.corriendo)
        return false;
    // The state and the document are reset before the guard sets corriendo, so the reset does not
    // clear the flag.
    informe.m_estado = {};
    documento = {};
    const Corriendo corriendo(informe.m_estado);
    try {
        // ReportStart may still change the page, the caption and the source.
        informe.ReportStart();
        if (informe.m_estado.cancelado)
            throw Cancelado{};
        documento.titulo = informe.Caption;
        documento.orientacion = informe.Orientation;
        documento.tamano =
            informe.Orientation == QPageLayout::Landscape ? informe.PaperSize.transposed() : informe.PaperSize;
        documento.margenIzquierdo = informe.LeftMargin;
        documento.margenSuperior = informe.TopMargin;
        documento.margenDerecho = informe.RightMargin;
        documento.margenInferior = informe.BottomMargin;
        documento.marcaDeAgua = informe.Watermark;
        // The size is taken after orientation. For example, a 12000×16000 paper in landscape is
        // 16000 wide, which gives 14000 after margins of 1000 on each side.
        Formateador f(informe, documento.tamano.width() - informe.LeftMargin - informe.RightMargin);
        f.Preparar();
        Paginador(informe, documento, f).Ejecutar();
    } catch (const Cancelado &) {
        // A cancelled run leaves an empty document and returns false.
        documento = {};
        return false;
    }
    return true;
}
