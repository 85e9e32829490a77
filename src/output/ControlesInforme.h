#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class Informe;

// The controls a layout places in its sections. Geometry is in twips from
// the section's (or the frame's) top left corner. The members carry the
// names the layouts' event code uses, so a format event reads like
// "Field19->Visible = false; Field19->Height = 0;". What an event changes
// stays for every later formatting.
class ControlInforme {
public:
    enum class Clase { Etiqueta, Campo, Linea, Figura, Imagen, CodigoBarras, Marco, SaltoPagina, SubInforme };

    ControlInforme(Clase clase, const QString &nombre, const QRect &lugar)
        : Name(nombre), Left(lugar.left()), Top(lugar.top()), Width(lugar.width()), Height(lugar.height()),
          m_clase(clase)
    {
    }
    virtual ~ControlInforme() = default;
    ControlInforme(const ControlInforme &) = delete;
    ControlInforme &operator=(const ControlInforme &) = delete;

    Clase clase() const { return m_clase; }
    QRect Lugar() const { return QRect(Left, Top, Width, Height); }

    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

private:
    Clase m_clase;
};

// What labels and fields share: the text's look and how it fits its box.
class ControlTextoInforme : public ControlInforme {
public:
    using ControlInforme::ControlInforme;

    virtual QString TextoActual() const = 0;

    QFont Font = QFont(QStringLiteral("Arial"), 8);
    QColor ForeColor = Qt::black;
    QColor BackColor; // not valid: transparent
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool WordWrap = true;
    // Wraps anywhere, for seals and keys without blanks.
    bool WrapAnywhere = false;
    // Grows downwards to show all its text, pushing lower controls down and
    // stretching the boxes drawn around it; otherwise the text is cut at the
    // box.
    bool CanGrow = false;
};

class EtiquetaInforme : public ControlTextoInforme {
public:
    EtiquetaInforme(const QString &nombre, const QRect &lugar, const QString &texto = {})
        : ControlTextoInforme(Clase::Etiqueta, nombre, lugar), Caption(texto)
    {
    }
    QString TextoActual() const override { return Caption; }

    QString Caption;
};

// A text field: bound to a column (DataField) and shown through an output
// pattern of Formato, or a summary, or the page number or count, or an
// unbound text the layout sets.
class CampoInforme : public ControlTextoInforme {
public:
    enum class Resumen { Ninguno, Suma, Cuenta, NumeroPagina, TotalPaginas };
    enum class Alcance { Grupo, Informe };

    CampoInforme(const QString &nombre, const QRect &lugar, const QString &columna = {}, const QString &patron = {})
        : ControlTextoInforme(Clase::Campo, nombre, lugar), DataField(columna), OutputFormat(patron)
    {
    }
    QString TextoActual() const override { return Text; }

    QString Text;
    QString DataField;
    QString OutputFormat;
    Resumen SummaryType = Resumen::Ninguno;
    // A group summary starts again with each header of the group of its
    // section (or of SummaryGroup when set); a report summary runs on.
    Alcance SummaryRunning = Alcance::Grupo;
    QString SummaryGroup;
};

// A line from (X1, Y1) to (X2, Y2). Left and Top place it: moving a line
// is changing them, as with any control; X1 to Y2 give its direction and
// length. Mover sets both at once.
class LineaInforme : public ControlInforme {
public:
    LineaInforme(const QString &nombre, int x1, int y1, int x2, int y2)
        : ControlInforme(Clase::Linea, nombre, QRect())
    {
        Mover(x1, y1, x2, y2);
    }

    void Mover(int x1, int y1, int x2, int y2)
    {
        X1 = x1;
        Y1 = y1;
        X2 = x2;
        Y2 = y2;
        Left = qMin(x1, x2);
        Top = qMin(y1, y2);
        Width = qAbs(x2 - x1);
        Height = qAbs(y2 - y1);
    }

    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QColor LineColor = Qt::black;
    int LineWeight = 15;
};

// A rectangle (the layouts' shape). It reaches down as far as the controls
// inside it were pushed or grew.
class FiguraInforme : public ControlInforme {
public:
    FiguraInforme(const QString &nombre, const QRect &lugar) : ControlInforme(Clase::Figura, nombre, lugar) {}

    QColor BackColor; // not valid: transparent
    QColor LineColor = Qt::black;
    int LineWeight = 15;
};

class ImagenInforme : public ControlInforme {
public:
    enum class Ajuste { Recortar, Estirar, Zoom };

    ImagenInforme(const QString &nombre, const QRect &lugar) : ControlInforme(Clase::Imagen, nombre, lugar) {}

    // Loads the picture from a file; a file that cannot be read clears it.
    bool CargarArchivo(const QString &ruta);

    QImage Picture;
    // A binary column with the image; it replaces Picture on every row.
    QString DataField;
    // Recortar: natural size at 96 dpi, cut at the box; Estirar: fills the
    // box; Zoom: as large as fits, proportions kept, centred.
    Ajuste SizeMode = Ajuste::Recortar;
};

class CodigoBarrasInforme : public ControlInforme {
public:
    CodigoBarrasInforme(const QString &nombre, const QRect &lugar, int estilo)
        : ControlInforme(Clase::CodigoBarras, nombre, lugar), Style(estilo)
    {
    }

    QString Caption;   // the data, unless DataField gives it
    QString DataField;
    int Style;         // libzint symbology
    // The data printed under the bars, as text.
    bool ShowText = true;
    QFont Font = QFont(QStringLiteral("Arial"), 8);
};

// Holds controls placed from its own corner: moving or hiding the frame
// moves or hides them all.
class MarcoInforme : public ControlInforme {
public:
    MarcoInforme(const QString &nombre, const QRect &lugar) : ControlInforme(Clase::Marco, nombre, lugar) {}

    template <class T, class... Args> T *Agregar(Args &&...args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T *p = control.get();
        Controles.push_back(std::move(control));
        return p;
    }

    std::vector<std::unique_ptr<ControlInforme>> Controles;
    QColor BackColor;
    QColor LineColor = Qt::black;
    int LineWeight = 0; // no border unless asked
};

// What lies below it in its section starts on a new page.
class SaltoPagina : public ControlInforme {
public:
    SaltoPagina(const QString &nombre, int top) : ControlInforme(Clase::SaltoPagina, nombre, QRect(0, top, 0, 0)) {}

    bool Enabled = true;
};

// A place for another layout. It prints only the layout given to it in the
// band being formatted: the engine empties it after each band, so a format
// event sets it again for every row that needs it. The layout keeps its own
// state between bands.
class SubInforme : public ControlInforme {
public:
    SubInforme(const QString &nombre, const QRect &lugar) : ControlInforme(Clase::SubInforme, nombre, lugar) {}

    Informe *Report = nullptr;
};
