/*
 * Builds the controls of the agreements pages and returns them as plain structs of pointers,
 * alongside free functions that fill or redraw them. A window calls a Montar function, keeps the
 * struct, and passes it back to DesenharBarraAcordo or MostrarResponsavelAcordo when its state
 * changes. The widgets belong to their Qt parents, so the structs own nothing and their pointers
 * last only as long as those parents. No signal is connected here. The responsible person's form
 * rests on three lists that share one order: labels, names and values.
 */
#include "PaginasAcordo.h"

#include "BotoesAcordoDivida.h"
#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Frame_GuiasQuitacao.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ResponsavelAcordo.h"

#include <QAction>
#include <QBoxLayout>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace paginas_acordo {

// Captions paired by position with NomesResponsavelAcordo and with the values in
// MostrarResponsavelAcordo. A field added or moved here must change in both of those and in
// Quantidade, or a value appears under the wrong caption.
const QStringList Rotulos = {QStringLiteral("Nome"),      QStringLiteral("CPF/CNPJ"), QStringLiteral("RG"),
                             QStringLiteral("Endereço"),  QStringLiteral("Número"),   QStringLiteral("Bairro"),
                             QStringLiteral("Município"), QStringLiteral("UF"),       QStringLiteral("CEP"),
                             QStringLiteral("Telefone"),  QStringLiteral("E-mail")};

} // namespace paginas_acordo

TPaginasAcordo MontarPaginasAcordo(QWidget *pai, QBoxLayout *layout, const QString &tituloAcordos)
{
    TPaginasAcordo p;
    p.Paginas = new QTabWidget(pai);
    layout->addWidget(p.Paginas, 1);
    p.Acordos = new QWidget(p.Paginas);
    p.Composicao = new QWidget(p.Paginas);
    p.Baixas = new QWidget(p.Paginas);
    p.Processos = new QWidget(p.Paginas);
    p.Guias = new TFrame_GuiasQuitacao(p.Paginas);
    p.Responsavel = new QWidget(p.Paginas);
    p.Paginas->addTab(p.Acordos, tituloAcordos);
    p.Paginas->addTab(p.Composicao, QStringLiteral("Composição do Carnê"));
    p.Paginas->addTab(p.Baixas, QStringLiteral("Detalhes das Baixas"));
    p.Paginas->addTab(p.Processos, QStringLiteral("Processos"));
    p.Paginas->addTab(p.Guias, QStringLiteral("Guias de Quitação"));
    p.Paginas->addTab(p.Responsavel, QStringLiteral("Responsável Acordo"));
    return p;
}

TBarraAcordo MontarBarraAcordo(QWidget *pai)
{
    TBarraAcordo b;
    b.Painel = new QWidget(pai);
    b.Layout = new QHBoxLayout(b.Painel);
    b.Layout->setContentsMargins(0, 0, 0, 0);
    // Each call appends to the layout, so the order of the calls is the order on screen from left
    // to right. A negative image number leaves the button without an icon.
    const auto botao = [&b](const QString &texto, int imagem) {
        auto *novo = new QPushButton(texto, b.Painel);
        if (imagem >= 0)
            ImgBotao(novo, imagem);
        b.Layout->addWidget(novo);
        return novo;
    };
    b.Novo = botao(QStringLiteral("&Novo"), -1);
    b.Refazer = botao(QStringLiteral("Re&fazer"), -1);
    b.CancelarAcordo = botao(QStringLiteral("Cancelar Aco&rdo"), 10);
    b.Imprimir = botao(QStringLiteral("&Imprimir"), 32);
    b.Acoes = new QToolButton(b.Painel);
    b.Acoes->setText(QStringLiteral("Ações"));
    // A press opens the menu at once; the button has no action of its own to trigger.
    b.Acoes->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu does not take ownership, so the button is made the menu's parent to
    // have it deleted with the bar.
    b.Menu = new QMenu(b.Acoes);
    b.GeraGuia = b.Menu->addAction(QStringLiteral("Gera Guia de Quitação"));
    b.Acoes->setMenu(b.Menu);
    b.Layout->addWidget(b.Acoes);
    // The stretch takes the spare width, which keeps the agreement buttons at the left and pushes
    // the four instalment buttons to the right.
    b.Layout->addStretch();
    b.Baixar = botao(QStringLiteral("&Baixar"), 8);
    b.Editar = botao(QStringLiteral("&Editar"), -1);
    b.Salvar = botao(QStringLiteral("&Salvar"), 42);
    b.Cancelar = botao(QStringLiteral("&Cancelar"), 24);
    return b;
}

void DesenharBarraAcordo(const TBarraAcordo &barra, const TCicloCadastro &ciclo, int statusParcela)
{
    barra.Baixar->setText(TextoBaixar(statusParcela));
    // Status 2 swaps the icon along with the caption; every other status gets the icon the bar was
    // built with.
    ImgBotao(barra.Baixar, statusParcela == 2 ? 39 : 8);
    // Baixar follows the cycle's Novo action, while the button called Novo follows NovoAcordo
    // further down. The two are easy to mix up when a rule changes.
    barra.Baixar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Novo));
    barra.Editar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Editar));
    barra.Editar->setVisible(ciclo.Navegando());
    barra.Salvar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Salvar));
    barra.Cancelar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Cancelar));
    barra.Imprimir->setEnabled(ciclo.Habilitada(TAcaoCadastro::Imprimir));
    barra.Novo->setEnabled(ciclo.Habilitada(TAcaoAbaAcordo::NovoAcordo));
    barra.Refazer->setEnabled(ciclo.Habilitada(TAcaoAbaAcordo::Refazer));
    barra.CancelarAcordo->setEnabled(ciclo.Habilitada(TAcaoAbaAcordo::CancelarReativar));
}

const QStringList &NomesResponsavelAcordo()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static const QStringList nomes = {QStringLiteral("NOME"),     QStringLiteral("DOCUMENTO"), QStringLiteral("RG"),
                                      QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"),    QStringLiteral("BAIRRO"),
                                      QStringLiteral("MUNICIPIO"), QStringLiteral("UF"),       QStringLiteral("CEP"),
                                      QStringLiteral("TELEFONE"), QStringLiteral("EMAIL")};
    return nomes;
}

TCamposResponsavelAcordo MontarResponsavelAcordo(QWidget *pagina)
{
    TCamposResponsavelAcordo r;
    // The page must arrive without a layout, because Qt refuses a second one on the same widget.
    auto *layout = new QVBoxLayout(pagina);
    auto *form = new QFormLayout;
    for (int i = 0; i < TCamposResponsavelAcordo::Quantidade; ++i) {
        r.Campos[i] = new QLineEdit(pagina);
        r.Campos[i]->setReadOnly(true);
        // The object name joins the prefix and the field's name: index 1 becomes "edtDOCUMENTO",
        // captioned "CPF/CNPJ".
        r.Campos[i]->setObjectName(QStringLiteral("edt") + NomesResponsavelAcordo().at(i));
        form->addRow(paginas_acordo::Rotulos.at(i), r.Campos[i]);
    }
    layout->addLayout(form);
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    r.Editar = new QPushButton(QStringLiteral("Edi&tar"), pagina);
    linha->addWidget(r.Editar);
    layout->addLayout(linha);
    layout->addStretch();
    return r;
}

void MostrarResponsavelAcordo(const TCamposResponsavelAcordo &campos, int pessoa)
{
    // Clearing comes before the test on pessoa, so that zero or a negative number leaves an empty
    // form and not the previous person's data.
    for (QLineEdit *campo : campos.Campos)
        campo->clear();
    if (pessoa <= 0)
        return;
    const TResponsavelAcordo r = LerResponsavelAcordo(pessoa);
    // Same order as the labels and names. The fixed size makes an extra value a compile error, but
    // a missing one would just show as an empty field.
    const QString textos[TCamposResponsavelAcordo::Quantidade] = {r.Nome,   r.Documento, r.RG,  r.Endereco, r.Numero, r.Bairro,
                                                                  r.Municipio, r.UF,     r.CEP, r.Telefone, r.Email};
    for (int i = 0; i < TCamposResponsavelAcordo::Quantidade; ++i)
        campos.Campos[i]->setText(textos[i]);
}

bool ConfirmarTrocaResponsavelAcordo()
{
    // Only asks and returns the answer; the change itself is left to the caller.
    return Dialogos().Pergunta(QStringLiteral("Editar Responsável"),
                               QStringLiteral("Deseja realmente trocar o responsável pelo acordo? Essa ação pode causar inconsistência em "
                                              "documentos já emitidos e que estão em posse do contribuinte!"));
}

const QStringList &ColunasOcultasAcordo()
{
    static const QStringList colunas = {
        QStringLiteral("REFCARNE"),          QStringLiteral("STATUS"),          QStringLiteral("STATUSPARCELA"),
        QStringLiteral("PARCELA"),           QStringLiteral("TIPO_CARNE"),      QStringLiteral("CARNEINICIAL"),
        QStringLiteral("RESPONSAVEL_CARNE"), QStringLiteral("FORMATDIV"),       QStringLiteral("FORMACDIV"),
        QStringLiteral("FORMEXEC"),          QStringLiteral("FORMACEXEC"),      QStringLiteral("TOTAL"),
        QStringLiteral("DESCONTO"),          QStringLiteral("DATA_CRIACAO"),    QStringLiteral("DATA_CANCELAMENTO"),
        QStringLiteral("PROCESSO"),          QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("USUARIO_CANCELAMENTO"),
        QStringLiteral("AVISO"),             QStringLiteral("V_Status_Carne"),  QStringLiteral("V_DescricaoCarne")};
    return colunas;
}

void DatasSemHoraAcordo(TGradeKolt &grade, TConjuntoDados &carnes)
{
    for (const QString &campo : {QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_PAGTO")}) {
        // The field name is captured by copy because the loop variable ends with each pass. The
        // dataset is captured by reference, so it must outlive the grid's use of this function.
        grade.DefinirTextoCelula(campo, [&carnes, campo](int linha, const QString &) {
            // Reads the dataset's own value and ignores the text the grid offers. A value of 5
            // March 2024 14:30 shows as "05/03/2024"; a null date is invalid and gives an empty
            // cell.
            const QDate data = carnes.index(linha, carnes.IndiceCampo(campo)).data(Qt::EditRole).toDateTime().date();
            return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        });
    }
}

double ValorDigitadoAcordo(const QString &texto)
{
    QString limpo = texto.trimmed();
    // A comma marks the Brazilian format: "1.234,56" loses its dots to become "1234,56", then the
    // comma turns into a dot. The dots must go first, or the new decimal point would be removed
    // too. Without a comma, a dot is kept as the decimal separator.
    if (limpo.contains(QLatin1Char(',')))
        limpo = limpo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return limpo.toDouble();
}

QString TextoValorAcordo(double valor) { return ValorEmTexto(valor); }

void DesmarcarEscolhas(std::initializer_list<QRadioButton *> escolhas)
{
    for (QRadioButton *escolha : escolhas) {
        // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusivity
        // is lifted for the change. Restoring it afterwards keeps the choices mutually exclusive
        // on the next click.
        escolha->setAutoExclusive(false);
        escolha->setChecked(false);
        escolha->setAutoExclusive(true);
    }
}
