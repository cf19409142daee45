/*
 * Offers copy, import and export for the layout or step described by FContexto. The constructor
 * enables the options that this context allows, and OkClick runs the checked one and closes the
 * dialog. The work on the data is done by a TTrocaRemessa built for each action, while questions,
 * file choices and messages stay here. Whatever was created is left in FNovoLayout or FNovoItem
 * for the caller to read after the dialog has closed.
 */
#include "F_Remessa_Opcoes.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "F_Remessa_Variavel.h"
#include "Info.h"
#include "TrocaRemessa.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString fopcoes_Atencao = QStringLiteral("Atenção!!!");
const QString fopcoes_Filtro = QStringLiteral("Lay-Out do Arquivo Remessa (*.lar);;Todos os Arquivos (*.*)");

} // namespace

// The context is moved in, so the body must read FContexto and no longer the argument. The engine
// is kept by reference and has to outlive the dialog.
TF_Remessa_Opcoes::TF_Remessa_Opcoes(TContexto contexto, TMotorRemessa &motor, QWidget *pai)
    : QDialog(pai)
    , FContexto(std::move(contexto))
    , FMotor(motor)
{
    setObjectName(QStringLiteral("F_Remessa_Opcoes"));
    setWindowTitle(QStringLiteral("Opções do Arquivo Remessa"));
    auto *caixa = new QVBoxLayout(this);
    rbCopiar = new QRadioButton(QStringLiteral("&Copiar"), this);
    rbCopiar->setObjectName(QStringLiteral("rbCopiar"));
    rbImportar = new QRadioButton(QStringLiteral("&Importar"), this);
    rbImportar->setObjectName(QStringLiteral("rbImportar"));
    rbExportar = new QRadioButton(QStringLiteral("&Exportar"), this);
    rbExportar->setObjectName(QStringLiteral("rbExportar"));
    for (QRadioButton *r : {rbCopiar, rbImportar, rbExportar})
        caixa->addWidget(r);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    caixa->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Copying needs a step when opened from the sections and a layout otherwise; exporting needs a
    // layout in both cases. With Layout 5, Secoes true and Referencial 0, copy is disabled, export
    // enabled and import checked. With no layout and Secoes false, only import remains.
    const bool existe = FContexto.Layout > 0;
    rbCopiar->setEnabled(FContexto.Secoes ? FContexto.Item.Referencial > 0 : existe);
    rbExportar->setEnabled(existe);
    (rbCopiar->isEnabled() ? rbCopiar : rbImportar)->setChecked(true);
}

void TF_Remessa_Opcoes::OkClick(const QString &arquivo)
{
    ExecutarAcao(this, [&] {
        if (rbCopiar->isChecked() && rbCopiar->isEnabled())
            Copiar();
        else if (rbExportar->isChecked() && rbExportar->isEnabled())
            Exportar(arquivo);
        else if (rbImportar->isChecked())
            Importar(arquivo);
    }, fopcoes_Atencao);
    // Reached after a cancelled question or file choice too, so an accepted dialog does not prove
    // that something was created; NovoLayout and NovoItem tell that.
    accept();
}

void TF_Remessa_Opcoes::Copiar()
{
    const TTrocaRemessa troca(FContexto.Legenda, FContexto.ChaveGerencia);
    if (!FContexto.Secoes) {
        if (Dialogos().Pergunta(fopcoes_Atencao, QStringLiteral("Deseja copiar este arquivo remessa?")))
            FNovoLayout = troca.CopiarLayout(FContexto.Layout);
        return;
    }
    if (!Dialogos().Pergunta(fopcoes_Atencao, QStringLiteral("Deseja copiar esta linha?")))
        return;
    QString variavel;
    if (FContexto.Item.Parametro) {
        // Only a parameter needs a new variable name. The row's own name goes in twice, as the
        // name being copied and as the text to start from; cancelling here drops the whole copy.
        // For other steps variavel stays empty.
        TF_Remessa_Variavel dialogo(FMotor, FContexto.Item.Resulta, FContexto.Item.Resulta, this);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        variavel = dialogo.Variavel();
    }
    FNovoItem = troca.CopiarItem(FContexto.Item, variavel);
}

void TF_Remessa_Opcoes::Exportar(QString arquivo)
{
    if (arquivo.isEmpty())
        arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar Lay-Out do Arquivo Remessa"),
                                               QDir(Info.Caminho).path(), fopcoes_Filtro);
    if (arquivo.isEmpty())
        return;
    // "modelo" becomes "modelo.lar"; a name that already has a suffix is kept as given.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".lar");
    TTrocaRemessa(FContexto.Legenda, FContexto.ChaveGerencia).Exportar(FContexto.Layout, arquivo);
}

void TF_Remessa_Opcoes::Importar(QString arquivo)
{
    if (arquivo.isEmpty())
        arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Importar Lay-Out do Arquivo Remessa"),
                                               QDir(Info.Caminho).path(), fopcoes_Filtro);
    if (arquivo.isEmpty())
        return;
    const TResultadoImportacaoRemessa r = TTrocaRemessa(FContexto.Legenda, FContexto.ChaveGerencia).Importar(arquivo);
    // A failed import points the user to its log and returns with FNovoLayout unchanged, so the
    // caller sees no new layout.
    if (!r.Importado()) {
        Dialogos().Mensagem(fopcoes_Atencao,
                            QStringLiteral("Ocorreram problemas na importação.\rVerifique em '") + r.ArquivoLog
                                + QStringLiteral("'"),
                            IDialogos::TIcone::Erro);
        return;
    }
    FNovoLayout = r.Layout;
    Dialogos().Mensagem(fopcoes_Atencao, QStringLiteral("Importação concluída com sucesso."),
                        IDialogos::TIcone::Informacao);
}
