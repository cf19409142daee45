#pragma once

#include "F_Padrao.h"

#include "ModelosGerador.h"

#include <QList>

class QLabel;

// The document generator ("Gerador de Documentos"): the running module's
// rich-text templates, merged with the records of a register table of the
// module. On opening it makes sure the template table has its parameter
// column and reads the module's register tables; a module without tables
// (this program's) is told "Este módulo não pode criar documentos." and the
// window closes.
class TF_Gerador_Documentos : public TF_Padrao
{
    Q_OBJECT
public:
    explicit TF_Gerador_Documentos(QWidget *pai = nullptr);
    ~TF_Gerador_Documentos() override;

    const QList<TTabelaDocumento> &Tabelas() const { return FTabelas; }

protected:
    void FormShow() override;

private:
    QList<TTabelaDocumento> FTabelas;
    QLabel *lblTabelas = nullptr;
};
