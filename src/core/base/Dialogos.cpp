#include "Dialogos.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace Dialogos {

namespace {

class DialogosQt : public Puerto {
public:
    QString AbrirArchivo(QWidget *padre, const QString &titulo, const QString &carpeta,
                         const QString &filtro) override
    {
        return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
    }
    QString GuardarArchivo(QWidget *padre, const QString &titulo, const QString &ruta,
                           const QString &filtro) override
    {
        return QFileDialog::getSaveFileName(padre, titulo, ruta, filtro);
    }
    QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) override
    {
        return QFileDialog::getExistingDirectory(padre, titulo, carpeta);
    }
    bool PedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &texto,
                    bool oculto) override
    {
        bool aceptado = false;
        const QString respuesta = QInputDialog::getText(padre, titulo, etiqueta,
                                                        oculto ? QLineEdit::Password : QLineEdit::Normal,
                                                        texto, &aceptado);
        if (aceptado)
            texto = respuesta;
        return aceptado;
    }
};

Puerto *g_instalado = nullptr;

} // namespace

void Instalar(Puerto *puerto)
{
    g_instalado = puerto;
}

Puerto &Actual()
{
    if (g_instalado)
        return *g_instalado;
    static DialogosQt qt;
    return qt;
}

} // namespace Dialogos
