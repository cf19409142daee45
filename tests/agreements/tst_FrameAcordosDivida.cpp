// The register's agreements tab offscreen on both servers, over an
// agreement of three open instalments: the grid grouped by carnê with its
// footer, a posting of the selected instalment, the refusal of an edit
// with nothing chosen, and the postings window. Pictures go to the test
// pictures folder.

#include "AbrirAcordoNovo.h"
#include "AcessosTeste.h"
#include "AtualizadorDivida.h"
#include "AmbienteTeste.h"
#include "AtualizadorTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "Excecoes.h"
#include "F_CadastroDA.h"
#include "F_Impressao_Carne_Escolha.h"
#include "FrameAcordosDivida.h"
#include "Frame_GuiasQuitacao.h"
#include "GradeKolt.h"
#include "ImprimirCarne.h"
#include "ImprimirCarneEscolha.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "ManutCarne.h"
#include "ObjetosAcordoDivida.h"
#include "ObjetosAcordoKOLT.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

namespace {

// The preview, counting the reports it was given.
class TPreviaAnotada : public IJanelasImpressao
{
public:
    // The registered lambda captures this, so the object must outlive every print made through the
    // factory. Each product wraps this same instance, which is how calls made deep inside the tab
    // end up in the one counter.
    TPreviaAnotada() { TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(*this); }); }
    // The registration must go before the object does, since the lambda would otherwise keep a
    // pointer to a dead preview for the next print.
    ~TPreviaAnotada() override { TFabrica<IJanelasImpressao>::Remover(); }
    // The pages are ignored: only the call is counted, and the answer is false whatever the report
    // holds.
    bool Visualizar(const TPaginasPreparadas &) override
    {
        ++Vezes;
        return false;
    }
    int Vezes = 0;
};

// The debt updater, noting what it was asked to update.
class TAtualizadorAnotado : public TAtualizadorTeste
{
public:
    // The list is taken by reference and belongs to the test, so it has to outlive every updater
    // built on it.
    explicit TAtualizadorAnotado(QStringList &listas) : FListas(listas) {}
    // Nothing is updated in the database. The inherited FLista is noted as it stands, with a
    // suffix when FObrigatorio is set: for debt 12 the entry is "12 obrigatório" when compulsory
    // and "12" when not.
    void Calcular() override { FListas.append(FLista + (FObrigatorio ? QStringLiteral(" obrigatório") : QString())); }

private:
    // The factory builds a new updater for each request, so notes kept inside the object would be
    // lost with it. The shared list gathers them in the order of the calls.
    QStringList &FListas;
};

// Before each test, SetUp writes one debt of 300.00, its carnê and three unpaid instalments of
// 100.00 and links them; the tests then change those rows or the access keys as they need. Each
// test opens its own tab, so parameters, keys and Info must be set before the tab that is to read
// them.
class FrameAcordos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is global and tests write to its user, code and folder, so the whole value is
        // copied here and put back in TearDown.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        RegistrarObjetosAcordoDivida();
        // These are the keys a test has unless it swaps them. KOLT_GERE_GEGQU is left out on
        // purpose of the guide test, which expects a refusal with this set and replaces it
        // afterwards.
        FAcessos = std::make_unique<TAcessosTeste>(QStringList{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_BPARC"),
                                                               QStringLiteral("KOLT_GERE_CAACO"), QStringLiteral("KOLT_GERE_PFORM")});
        RegistrarDepositoJudicial();
        // Deleting before inserting leaves exactly one row for the parameter, whether or not the
        // test database already had one. The same pair is repeated for PROCESSO below.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROC_ACO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'PROC_ACO', '', 'C', 1, 0, '1')"));
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'PROCESSO', '', 'C', 1, 0, '1')"));
        TDadosTeste dados(AliasPadrao);
        // The debt, carnê and instalments are written in one transaction, which is confirmed
        // before the linking update and before any tab reads them.
        TTransacao transacao(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2023");
        FDivida = dados.Divida(divida, 300.00);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        // The carnê can name its debt at once, but the debt cannot yet name the carnê, whose
        // number is only known after the next call. That other half of the link is written by the
        // update at the end of SetUp.
        carne.Dados = FDivida;
        // Status 2 is the starting point the tests compare with: a cancelled agreement reads 6,
        // and an abandoned redo must bring it back to 2.
        carne.Status = 2;
        carne.Competencia = QStringLiteral("2024");
        FCarne = dados.Carne(carne);
        // Due dates are counted from today, so no instalment is overdue whenever the test runs.
        // The loop gives due dates one, two and three months ahead, and FParcelas keeps the
        // references in that order: FParcelas[1] is the one due in two months.
        const QDate hoje = QDate::currentDate();
        for (int i = 0; i < 3; ++i)
            FParcelas << dados.Parcela(QStringLiteral("KOLT"), FCarne, i + 1, hoje.addMonths(i + 1), 100.00, 0);
        transacao.Confirmar();
        // The two columns go together: D012 holds the carnê's number and D029 is 1 while the debt
        // is in agreement. NovoAcordo sets them to null and 0 to get an open debt again.
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1, D029 = 1 where D000 = %2").arg(FCarne).arg(FDivida));
    }
    // The wizard factory is removed here although only some tests register it, because their
    // lambdas capture locals of the test body and must not stay registered for the next test. Info
    // goes back before the base class closes its part.
    void TearDown() override
    {
        TFabrica<IObjetosAcordoDivida>::Remover();
        TFabrica<IDepositoJudicial>::Remover();
        TFabrica<IAbrirAcordoNovo>::Remover();
        FAcessos.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // The server's suffix keeps the runs apart, as each test runs once per server:
    // "FrameAcordosDivida_grade" becomes "FrameAcordosDivida_grade_pg.png" or
    // "FrameAcordosDivida_grade_fb.png". The result of save is not checked, so a picture that
    // cannot be written does not fail the test.
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    }
    // Selects the model's row as a click would.
    static void Selecionar(TFrameAcordosDivida &aba, int linha)
    {
        // The row given is the one in the search, not the one on screen, which grouping and
        // sorting may place elsewhere. The grid finds its own index, and that index is used for
        // the rest.
        aba.grdAcordos->IrParaLinhaOrigem(linha);
        const QModelIndex indice = aba.grdAcordos->currentIndex();
        // ClearAndSelect drops any earlier selection, so exactly one whole row is left and
        // Selecionadas gives a single reference.
        aba.grdAcordos->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Selecting by code does not emit clicked in Qt, so the signal is sent by hand for the
        // slots that a mouse click would reach.
        emit aba.grdAcordos->clicked(indice);
    }

    // The row of the instalment in the search.
    static int Linha(TFrameAcordosDivida &aba, int parcela)
    {
        // The search moves the cursor of the tab's own set, since Valor reads the current record.
        // On a match the set stays on the row found; with no match the result is -1 and the set is
        // left on its last row.
        TConjuntoDados &carnes = aba.Objetos().Pesquisa().QueryCarnes();
        for (int i = 0; i < carnes.Quantidade(); ++i) {
            carnes.IrPara(i);
            if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == parcela)
                return i;
        }
        return -1;
    }
    int StatusCarne() { return Banco().Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(FCarne)).toInt(); }

    // Held by pointer so that a test can change the user's keys halfway by replacing the object.
    std::unique_ptr<TAcessosTeste> FAcessos;
    TInfo FInfo;
    int FDivida = 0, FCarne = 0;
    QList<int> FParcelas;
};

// The three stages share one tab and build on each other. The posting must have ended before the
// second instalment can be chosen, because the grid is disabled while one is being entered, and
// the final edit must be cancelled because its save is refused.
TEST_P(FrameAcordos, GradeBaixaEEdicao)
{
    // Dialogs are recorded instead of waiting for a person: messages go to mensagens, questions to
    // perguntas. Declared before the tab, the recorder also outlives it.
    TDialogosEstritos dialogos{false};
    TFrameAcordosDivida aba;
    aba.resize(1100, 520);
    // The tab must be shown for the visibility check further down to mean something: in a window
    // never shown, isVisible is false for every child.
    aba.show();
    aba.MostrarDivida(FDivida, FCarne);
    // This is the tab's own set, not a copy, so the loops below move the cursor that the tab
    // itself uses.
    TConjuntoDados &carnes = aba.Objetos().Pesquisa().QueryCarnes();
    ASSERT_EQ(carnes.Quantidade(), 3);
    EXPECT_TRUE(aba.grdAcordos->Agrupada());
    Capturar(aba, QStringLiteral("FrameAcordosDivida_grade"));

    // nothing selected: refused
    aba.grdAcordos->clearSelection();
    // The selection was cleared first because the grid may come out of MostrarDivida with a row
    // chosen, and the refusal only concerns an empty selection.
    aba.btnBaixar->click();
    // Asserted, not just expected, because calling last on an empty list is not allowed.
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione pelo menos um registro!"));

    // posting the first instalment, due later: its value
    int linha = -1;
    // The row is found by the instalment's reference, so the test does not depend on the order of
    // the search. The initial -1 makes the assertion after the loop fail if the reference is not
    // there.
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == FParcelas[0])
            linha = i;
    }
    ASSERT_GE(linha, 0);
    Selecionar(aba, linha);
    ASSERT_EQ(aba.Selecionadas(), QStringList{QString::number(FParcelas[0])});
    aba.btnBaixar->click();
    ASSERT_TRUE(aba.Manutenindo());
    EXPECT_EQ(aba.Ciclo().Estado(), TEstadoCadastro::Inserindo) << "a posting is the cycle's new record";
    // One check for three conditions: it fails if the grid is still enabled, the edit button still
    // visible or the redo still enabled during the posting.
    EXPECT_FALSE(aba.grdAcordos->isEnabled() || aba.btnEditar->isVisible() || aba.btnRefazer->isEnabled());
    EXPECT_EQ(aba.edtValor->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(DataDoCampo(aba.edtDataPagto).isValid()) << "the payment date starts at the server's date";
    Capturar(aba, QStringLiteral("FrameAcordosDivida_baixa"));
    // a payment date before the due date keeps the instalment's value
    MostrarDataNoCampo(aba.edtDataPagto, QDate::currentDate().addDays(1));
    // Setting the date by code does not emit editingFinished, so it is sent by hand to trigger the
    // recalculation. Tomorrow is still before the due date, a month away, so the value stays at
    // 100,00.
    emit aba.edtDataPagto->editingFinished();
    EXPECT_EQ(aba.edtValor->text(), QStringLiteral("100,00"));
    aba.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_FALSE(aba.Manutenindo());
    // The posting is checked in the table itself, where 4 is the status of a paid instalment, and
    // not only through the message.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[0])).toInt(), 4);
    // The footer adds up the column: one instalment paid with 100,00 and two unpaid give 100,00.
    EXPECT_EQ(aba.grdAcordos->TextoRodape(QStringLiteral("VLR_PAGO")), QStringLiteral("100,00"));

    // an edit with nothing chosen and the due date kept is refused
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == FParcelas[1])
            linha = i;
    }
    // The row was looked up again because nothing guarantees that the search keeps its order after
    // the posting was saved.
    Selecionar(aba, linha);
    aba.btnEditar->click();
    ASSERT_TRUE(aba.Manutenindo());
    // The same fields serve both operations, and the cycle's state tells them apart: Inserindo for
    // a posting, Editando for an edit.
    EXPECT_EQ(aba.Ciclo().Estado(), TEstadoCadastro::Editando);
    aba.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Escolha uma das Alterações no status da Parcela para continuar!"));
    // A refused save keeps the tab in maintenance, so only the cancel button ends the edit here.
    EXPECT_TRUE(aba.Manutenindo());
    aba.btnCancelar->click();
    EXPECT_FALSE(aba.Manutenindo());
}

// The grid's columns in their order and titles, dates without the time,
// and a click on "Parcela" sorting by the instalment's reference.
TEST_P(FrameAcordos, ColunasDaGrade)
{
    TDialogosEstritos dialogos{false};
    // The payment is stored with a time of day so that the check on the displayed date has
    // something to drop. It is written before the tab exists, because the tab reads it when the
    // debt is shown.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = 100, DATA_PAGTO = '2024-03-05 14:30:00' "
                                    "where REFERENCIAL = %1").arg(FParcelas[1]));
    TFrameAcordosDivida aba;
    aba.resize(1300, 520);
    aba.show();
    aba.MostrarDivida(FDivida, FCarne);
    TGradeKolt &grade = *aba.grdAcordos;
    const QHeaderView *cabecalho = grade.horizontalHeader();
    QStringList titulos;
    for (int v = 0; v < cabecalho->count(); ++v) {
        // The loop goes through positions on screen, and logicalIndex turns each into the model's
        // column. The titles therefore come in the order the user sees, with hidden columns passed
        // over.
        const int coluna = cabecalho->logicalIndex(v);
        if (!grade.isColumnHidden(coluna))
            titulos << grade.model()->headerData(coluna, Qt::Horizontal).toString();
    }
    // Comparing the whole list checks order and captions at once, and also that no other column is
    // visible.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Parcela"), QStringLiteral("Referencial da Parcela"), QStringLiteral("Vencimento"),
                                    QStringLiteral("Valor"), QStringLiteral("Data do Pagamento"), QStringLiteral("Valor Pago"),
                                    QStringLiteral("Diferença"), QStringLiteral("Previsto"), QStringLiteral("Multa"),
                                    QStringLiteral("Juros"), QStringLiteral("Correção"), QStringLiteral("Status da Parcela"),
                                    QStringLiteral("Pag. Duplicado")}));
    // The print's column list offers the grid's captions, not the program's
    // own hidden columns.
    QStringList impressas;
    for (const TItemColuna &item : ColunasParaImpressao(grade))
        impressas << item.Texto;
    EXPECT_EQ(impressas, titulos);

    TConjuntoDados &carnes = aba.Objetos().Pesquisa().QueryCarnes();
    const int linha = Linha(aba, FParcelas[1]);
    // The field is located in the search, mapped to the grid's own index and read as displayed
    // text, so the check passes through grouping, sorting and formatting instead of reading the
    // raw value.
    const auto texto = [&](const char *campo) {
        return grade.TextoExibido(grade.IndiceNaGrade(carnes.index(linha, carnes.IndiceCampo(QString::fromLatin1(campo)))));
    };
    // Stored as 2024-03-05 14:30:00, shown as the day alone.
    EXPECT_EQ(texto("DATA_PAGTO"), QStringLiteral("05/03/2024"));
    // FParcelas[1] was created in the second turn of the SetUp loop, hence two months from today.
    EXPECT_EQ(texto("VENCIMENTO"), QDate::currentDate().addMonths(2).toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_FALSE(grade.ColunasOrdenadas().isEmpty());
    EXPECT_EQ(grade.ColunasOrdenadas().first().Campo, QStringLiteral("DATA_PAGTO"));
    Capturar(aba, QStringLiteral("FrameAcordosDivida_colunas"));

    // The column under the caption "Parcela" is V_Nome_Parcela, but the sort it starts is on
    // REFPARCELA. The size of 1 shows that the click replaces the initial order by DATA_PAGTO
    // instead of adding a second key, and the first click sorts upwards.
    emit grade.horizontalHeader()->sectionClicked(grade.IndiceColuna(QStringLiteral("V_Nome_Parcela")));
    ASSERT_EQ(grade.ColunasOrdenadas().size(), 1);
    EXPECT_EQ(grade.ColunasOrdenadas().first().Campo, QStringLiteral("REFPARCELA"));
    EXPECT_FALSE(grade.ColunasOrdenadas().first().Descendente);
}

// The agreements grid's layout is kept per user in "Acordo.ini" and read
// back the next time the tab shows the grid; another user's grid keeps the
// columns as the tab declares them.
TEST_P(FrameAcordos, LayoutDaGradePorUsuario)
{
    TDialogosEstritos dialogos{false};
    QTemporaryDir pasta;
    // QTemporaryDir gives its path without a final separator, so one is added before the path goes
    // into Info. The layout then lands in a folder that is deleted with pasta at the end of the
    // test.
    Info.Caminho = pasta.path() + QLatin1Char('/');
    Info.Usuario = QStringLiteral("ana");
    const QString valor = QStringLiteral("VALOR");
    {
        TFrameAcordosDivida aba;
        aba.MostrarDivida(FDivida, FCarne);
        QHeaderView *cabecalho = aba.grdAcordos->horizontalHeader();
        // moveSection works with positions on screen while IndiceColuna gives the model's column,
        // so visualIndex converts it first. VALOR ends up leftmost, a place it does not have by
        // default.
        cabecalho->moveSection(cabecalho->visualIndex(aba.grdAcordos->IndiceColuna(valor)), 0);
        // The layout is written while the tab is alive. The block then destroys the tab, so the
        // next one can only learn the order from the file.
        aba.SalvarLayout();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta.path()).filePath(QStringLiteral("DATA/KOLT/anaAcordo.ini"))));
    // Gives the field name of the leftmost section, by translating screen position 0 into the
    // model's column.
    const auto primeira = [](TFrameAcordosDivida &aba) {
        return aba.grdAcordos->NomeColuna(aba.grdAcordos->horizontalHeader()->logicalIndex(0));
    };
    {
        TFrameAcordosDivida aba;
        aba.MostrarDivida(FDivida, FCarne);
        EXPECT_EQ(primeira(aba), valor);
    }
    // The folder stays the same and only the user changes, so "bia" has no file of her own and
    // must not be given the one saved for "ana".
    Info.Usuario = QStringLiteral("bia");
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    EXPECT_EQ(primeira(aba), QStringLiteral("V_Nome_Parcela"));
}

// Posting needs its key as well as the manager's: the button stays off and
// the action, called anyway, is refused.
TEST_P(FrameAcordos, BaixaPedeSuaChave)
{
    TDialogosEstritos dialogos{false};
    FAcessos.reset();
    // Only the manager's key is left: posting and cancelling go off, while editing and redoing
    // stay available.
    FAcessos = std::make_unique<TAcessosTeste>(QStringList{QStringLiteral("KOLT_GERE_CADIV")});
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    // A row is selected so that the disabled button can only be put down to the missing key, not
    // to an empty selection.
    Selecionar(aba, Linha(aba, FParcelas[0]));
    EXPECT_FALSE(aba.btnBaixar->isEnabled());
    EXPECT_TRUE(aba.btnEditar->isEnabled());
    EXPECT_FALSE(aba.btnCancelarAcordo->isEnabled());
    EXPECT_TRUE(aba.btnRefazer->isEnabled());
    // The direct call goes round the disabled button and shows that the action checks the key
    // itself. It throws before the cycle starts, so the tab is not left in maintenance.
    EXPECT_THROW(aba.Baixar(), ERecusa);
    EXPECT_FALSE(aba.Manutenindo());
}

// Cancelled from the tab, the agreement leaves the list; shown again with
// the cancelled ones, it is reactivated with the same button.
TEST_P(FrameAcordos, CancelarEReativar)
{
    TDialogosEstritos dialogos{false};
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    int esvaziados = 0;
    QObject::connect(&aba, &TFrameAcordosDivida::AcordosEsvaziados, [&] { ++esvaziados; });
    ASSERT_TRUE(aba.btnCancelarAcordo->isEnabled());
    EXPECT_EQ(aba.btnCancelarAcordo->text(), QStringLiteral("Cancelar Aco&rdo"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is still running.
    dialogos.respostas.enqueue(true);
    aba.btnCancelarAcordo->click();
    ASSERT_FALSE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.perguntas.last().startsWith(QStringLiteral("Deseja realmente cancelar esse acordo de Cobrança Amigavel?")));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));
    // Status 6 means the row is still in the table: the agreement is only marked cancelled, and it
    // leaves the search because the cancelled ones are not being shown.
    EXPECT_EQ(StatusCarne(), 6);
    EXPECT_EQ(aba.Objetos().Pesquisa().QueryCarnes().Quantidade(), 0);
    EXPECT_EQ(esvaziados, 1) << "the register is told to show its main tab";

    aba.chkCancelados->setChecked(true);
    ASSERT_EQ(aba.Objetos().Pesquisa().QueryCarnes().Quantidade(), 3);
    // Row 0 will do, as the three rows belong to the same carnê and the button acts on the
    // agreement as a whole.
    Selecionar(aba, 0);
    EXPECT_EQ(aba.btnCancelarAcordo->text(), QStringLiteral("Reativar Aco&rdo"));
    dialogos.respostas.enqueue(true);
    aba.btnCancelarAcordo->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Confirma a mudança do status do acordo?"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));
    EXPECT_NE(StatusCarne(), 6);
    // A change of status alone is not enough: after the reactivation the debt must hold the
    // carnê's number in D012.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(FDivida)).toInt(), FCarne);
    EXPECT_EQ(esvaziados, 1);
}

// The guides sub-tab cancels an agreement's guide only with the agreement
// guides' key, whatever the guide panel itself allows.
TEST_P(FrameAcordos, CancelarGuiaPedeSuaChave)
{
    TDialogosEstritos dialogos{false};
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    // Caught by hand instead of with EXPECT_THROW because the refusal's text is checked too.
    // Without an exception, ADD_FAILURE marks the test as failed.
    try {
        aba.CancelarGuia();
        ADD_FAILURE() << "cancelled without KOLT_GERE_GEGQU";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Usuário não tem acesso à cancelar guia de quitação de acordo!"));
    }
    FAcessos.reset();
    FAcessos = std::make_unique<TAcessosTeste>(QStringList{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_GEGQU")});
    aba.pgcAcordos->setCurrentWidget(aba.FrameGuias);
    EXPECT_NO_THROW(aba.CancelarGuia()) << "with the key the panel's own cancellation runs (no guide: nothing asked)";
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// The redo runs the wizard inside its unit: given up, the agreement is as
// it was; saved, the old agreement stays cancelled and the register hears.
TEST_P(FrameAcordos, RefazerPeloAssistente)
{
    TDialogosEstritos dialogos{false};
    // The -1 would show that the wizard never ran, since no stored status is expected to have that
    // value.
    int statusNoAssistente = -1;
    bool grava = false;
    TFabrica<IAbrirAcordoNovo>::RegistrarChamada([&](QWidget *, int divida, TModoAcordoNovo modo, int, QStringList *dividas) {
        EXPECT_EQ(divida, FDivida);
        EXPECT_EQ(modo, TModoAcordoNovo::Refazer);
        statusNoAssistente = StatusCarne();
        if (grava)
            *dividas = {QString::number(FDivida)};
        return grava;
    });
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    QStringList ouvidas;
    bool ouviu = false;
    QObject::connect(&aba, &TFrameAcordosDivida::DividaAlterada, [&](const QStringList &d) {
        ouviu = true;
        ouvidas = d;
    });
    dialogos.respostas.enqueue(true);
    aba.btnRefazer->click();
    // Status 6 inside the wizard and 2 afterwards show the order: the old agreement is cancelled
    // first, the wizard runs on top of that, and giving up undoes the cancellation.
    EXPECT_EQ(statusNoAssistente, 6);
    EXPECT_EQ(StatusCarne(), 2);
    EXPECT_FALSE(ouviu);

    grava = true;
    dialogos.respostas.enqueue(true);
    aba.btnRefazer->click();
    EXPECT_EQ(StatusCarne(), 6);
    EXPECT_TRUE(ouviu);
    // The list heard by the register is the one the wizard wrote through its pointer argument.
    EXPECT_EQ(ouvidas, QStringList{QString::number(FDivida)});
}

// A new agreement for an open debt opens the wizard for a new agreement
// and tells the register; a traffic fine is refused before the wizard.
TEST_P(FrameAcordos, NovoAcordo)
{
    TDialogosEstritos dialogos{false};
    // The links made in SetUp are undone before the tab opens, and the debt is then shown with
    // carnê 0, that is, with no agreement.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = 0 where D000 = %1").arg(FDivida));
    int aberturas = 0;
    TFabrica<IAbrirAcordoNovo>::RegistrarChamada([&](QWidget *, int divida, TModoAcordoNovo modo, int atualizacao, QStringList *dividas) {
        ++aberturas;
        EXPECT_EQ(divida, FDivida);
        EXPECT_EQ(modo, TModoAcordoNovo::Novo);
        EXPECT_EQ(atualizacao, 3);
        *dividas = {QString::number(FDivida)};
        return true;
    });
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, 0);
    bool ouviu = false;
    QObject::connect(&aba, &TFrameAcordosDivida::DividaAlterada, [&](const QStringList &) { ouviu = true; });
    ASSERT_TRUE(aba.btnNovo->isEnabled());
    aba.btnNovo->click();
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(ouviu);

    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D001 = 'WEXL' where D000 = %1").arg(FDivida));
    aba.btnNovo->click();
    // The debt type was changed with the tab already open and nothing was reloaded by the test, so
    // the refusal has to rest on a value read at the click. The count still at 1 shows that the
    // wizard was not reached.
    EXPECT_EQ(aberturas, 1);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Não é possível realizar acordo para multas de trânsito!")));
}

// The update history of the current instalment with its expression, and
// the responsible person of the carnê, changed through the picker.
TEST_P(FrameAcordos, HistoricoEResponsavel)
{
    TDialogosEstritos dialogos{false};
    // The two updates have expressions of different lengths, two pairs here and three in the next,
    // so the number of rows in the list tells which one is displayed.
    Banco().Executar(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDCORRECAO, IDPARCELA, MODULO, DTCORRECAO, VLPARCELA, VLCORRIGIDO, "
                                    "EXPRESSAO) values (1, %1, 'KOLT', '2024-01-10', 100, 101.5, 'INDICE=1,015;DIAS=30')").arg(FParcelas[0]));
    Banco().Executar(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDCORRECAO, IDPARCELA, MODULO, DTCORRECAO, VLPARCELA, VLCORRIGIDO, "
                                    "EXPRESSAO) values (2, %1, 'KOLT', '2024-02-10', 100, 103, 'INDICE=1,03;DIAS=61;MULTA=0')").arg(FParcelas[0]));
    TDadosTeste dados(AliasPadrao);
    const int antigo = dados.Pessoa(QStringLiteral("Maria Antiga"));
    // The CPF is stored as bare digits, and the tab is expected to show it punctuated. The same
    // number serves as the key of both person tables; arg replaces both occurrences of %1 in the
    // update that follows.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (%1, '12345678901')").arg(antigo));
    Banco().Executar(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_FISICA = %1 where ID_PESSOA = %1").arg(antigo));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set RESPONSAVEL_CARNE = %1 where REFERENCIAL = %2").arg(antigo).arg(FCarne));
    const int novo = dados.Pessoa(QStringLiteral("João Novo"));

    TFrameAcordosDivida aba;
    aba.resize(1100, 520);
    aba.show();
    aba.MostrarDivida(FDivida, FCarne);
    Selecionar(aba, Linha(aba, FParcelas[0]));
    // isHidden looks at the panel's own flag, so the check does not depend on whether its parents
    // are on screen.
    EXPECT_TRUE(aba.pnlHistorico->isHidden());
    aba.btnHistorico->click();
    EXPECT_FALSE(aba.pnlHistorico->isHidden());
    EXPECT_EQ(aba.btnHistorico->text(), QStringLiteral(">>"));
    ASSERT_EQ(aba.grdHistorico->ModeloOrigem()->rowCount(), 2);
    EXPECT_EQ(aba.grdHistorico->TextoExibido(aba.grdHistorico->IndiceNaGrade(aba.grdHistorico->ModeloOrigem()->index(0, 0))),
              QStringLiteral("10/01/2024"));
    ASSERT_EQ(aba.lstExpressao->rowCount(), 3) << "the last update's expression";
    // "INDICE=1,03;DIAS=61;MULTA=0" is split at the semicolons into rows and at the equals sign
    // into name and value. Row 2 is therefore MULTA, and row 1 holds 61, where the first update
    // would have given 30.
    EXPECT_EQ(aba.lstExpressao->item(2, 0)->text(), QStringLiteral("MULTA"));
    EXPECT_EQ(aba.lstExpressao->item(1, 1)->text(), QStringLiteral("61"));
    Capturar(aba, QStringLiteral("FrameAcordosDivida_historico"));

    aba.pgcAcordos->setCurrentIndex(5);
    EXPECT_EQ(aba.CampoResponsavel(QStringLiteral("NOME")), QStringLiteral("Maria Antiga"));
    EXPECT_EQ(aba.CampoResponsavel(QStringLiteral("DOCUMENTO")), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(aba.CampoResponsavel(QStringLiteral("RG")), QStringLiteral("NÃO DEFINIDO"));
    // EscolherPessoa hands out a reference to a replaceable function shared by the whole program.
    // A copy is kept and put back right after the click, so that later tests find the usual
    // picker.
    const auto escolher = TF_CadastroDA::EscolherPessoa();
    TF_CadastroDA::EscolherPessoa() = [novo](QWidget *, int, QString &nome) {
        nome = QStringLiteral("João Novo");
        return novo;
    };
    dialogos.respostas.enqueue(true);
    aba.btnEditarResponsavel->click();
    TF_CadastroDA::EscolherPessoa() = escolher;
    EXPECT_EQ(Banco().Valor(QStringLiteral("select RESPONSAVEL_CARNE from KOLT_CARNES where REFERENCIAL = %1").arg(FCarne)).toInt(), novo);
    EXPECT_EQ(aba.CampoResponsavel(QStringLiteral("NOME")), QStringLiteral("João Novo"));
    // The new person was given no CPF, so the document falls back to the placeholder.
    EXPECT_EQ(aba.CampoResponsavel(QStringLiteral("DOCUMENTO")), QStringLiteral("<NÃO DEFINIDO>"));
}

// ALTVLRPA offers the value change of an open instalment; the composition
// report, not built yet, says so instead of printing something else.
TEST_P(FrameAcordos, ValorDaParcelaEImpressao)
{
    TDialogosEstritos dialogos{false};
    {
        // This tab lives in its own block and is gone before ALTVLRPA is inserted. A second tab
        // then reads the parameter from the start.
        TFrameAcordosDivida aba;
        aba.MostrarDivida(FDivida, FCarne);
        Selecionar(aba, Linha(aba, FParcelas[1]));
        aba.btnEditar->click();
        ASSERT_TRUE(aba.Manutenindo());
        EXPECT_FALSE(aba.rbValorParcela->isEnabled()) << "without ALTVLRPA";
        aba.btnCancelar->click();
    }
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                    "values ('KOLT', 'ALTVLRPA', '', 'C', 1, 0, 'S')"));
    TFrameAcordosDivida aba;
    aba.MostrarDivida(FDivida, FCarne);
    Selecionar(aba, Linha(aba, FParcelas[1]));
    aba.btnEditar->click();
    ASSERT_TRUE(aba.rbValorParcela->isEnabled());
    aba.rbValorParcela->setChecked(true);
    EXPECT_EQ(aba.lblValor->text(), QStringLiteral("Valor Parcela"));
    // The amount is typed with a decimal comma and has to reach the table as 150.0.
    aba.edtValor->setText(QStringLiteral("150,00"));
    aba.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[1])).toDouble(), 150.0);

    TPreviaAnotada previa;
    aba.pgcAcordos->setCurrentIndex(1);
    // From page 1 the button goes straight to the report's preview. No choice window is answered
    // here, unlike the print from the grid's page in the next test.
    aba.btnImprimir->click();
    EXPECT_EQ(previa.Vezes, 1) << "the composition report of the carnê is previewed";
}

// "Imprimir" with "Consulta" chosen previews the agreements grid under the
// debt's heading; a search shown in no grid says so instead of closing
// with nothing.
TEST_P(FrameAcordos, ImprimirConsulta)
{
    TDialogosEstritos dialogos{false};
    TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
    QList<TImpressaoGrade> impressas;
    // Takes the place of the preview window and keeps a copy of each print, so heading and rows
    // can be examined after the click has returned.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&](QWidget *, const TImpressaoGrade &impressao) { impressas.append(impressao); });
    // Printing opens a modal window that holds up the click, so its answer must be prepared
    // beforehand. It is prepared again for each print.
    const auto escolherConsulta = [] {
        QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) {
            janela->RadioClick(tipoImpressaoConsulta);
            janela->Btn_Imprimir->click();
        });
    };
    {
        TFrameAcordosDivida aba;
        aba.MostrarDivida(FDivida, FCarne);
        Selecionar(aba, Linha(aba, FParcelas[0]));
        ASSERT_TRUE(aba.btnImprimir->isEnabled());
        escolherConsulta();
        QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
        aba.btnImprimir->click();
        EXPECT_TRUE(dialogos.mensagens.isEmpty())
            << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
        ASSERT_EQ(impressas.size(), 1);
        EXPECT_TRUE(impressas[0].Cabecalho.Centro.contains(QStringLiteral("Devedor: ")))
            << impressas[0].Cabecalho.Centro.toStdString();
        // At least the three instalments are expected; the grouped grid may add lines of its own.
        EXPECT_GE(impressas[0].Linhas.size(), 3);

        // The same search taken away from its grid.
        aba.Objetos().Pesquisa().DxDBGrid = nullptr;
        // Only the choice window is prepared this time, because with no grid the refusal comes
        // before the configuration window would open.
        escolherConsulta();
        aba.btnImprimir->click();
        EXPECT_EQ(impressas.size(), 1);
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não há consulta na tela para imprimir."));
    }
    // Removed by hand because the lambda refers to the local list, and TearDown does not cover
    // these two factories.
    TFabrica<IVisualizacaoImpressao>::Remover();
    TFabrica<ICriarImprimirCarne>::Remover();
}

// After a cancellation the debts that had details are brought up to date
// as ATUALIZA says: compulsory with 0, not at all with 1. With 0 the
// judicial deposits' recalculation of the paid fractions brings them to
// date first, then the tab.
TEST_P(FrameAcordos, AtualizacaoAposCancelamento)
{
    // Gives the debt a detail row; SetUp writes none, and only debts with details are brought up
    // to date.
    TDadosTeste(AliasPadrao).Detalhe(FDivida, 0, 1, {200.00, 100.00, QDate(2023, 3, 10)}, 0);
    QStringList listas;
    TFabrica<IAtualizaDivida>::Registrar([&listas] { return std::make_unique<TAtualizadorAnotado>(listas); });
    struct Caso
    {
        const char *atualiza;
        QStringList listas;
    };
    const QString obrigatorio = QString::number(FDivida) + QStringLiteral(" obrigatório");
    // With "1" the list must stay empty. With "0" the same debt appears twice, once for each of
    // the two steps: for debt 7 that is "7 obrigatório" two times.
    const Caso casos[] = {{"1", {}}, {"0", {obrigatorio, obrigatorio}}};
    for (const Caso &c : casos) {
        listas.clear();
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'ATUALIZA'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'ATUALIZA', '', 'C', 1, 0, '%1')").arg(QString::fromLatin1(c.atualiza)));
        // The previous round left the agreement cancelled, so its status and the debt's link are
        // set again before each case. Without this the second round would have nothing to cancel.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 2 where REFERENCIAL = %1").arg(FCarne));
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1, D029 = 1 where D000 = %2").arg(FCarne).arg(FDivida));
        // A new recorder for each round keeps the messages of one case out of the checks of the
        // other.
        TDialogosEstritos dialogos{false};
        TFrameAcordosDivida aba;
        aba.MostrarDivida(FDivida, FCarne);
        dialogos.respostas.enqueue(true);
        aba.btnCancelarAcordo->click();
        EXPECT_EQ(StatusCarne(), 6) << c.atualiza;
        EXPECT_EQ(listas, c.listas) << c.atualiza;
        if (!c.listas.isEmpty()) {
            EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Atualização executada com êxito. Tempo do processo ")));
        }
    }
    TFabrica<IAtualizaDivida>::Remover();
}

// Each TEST_P above runs once for every server in ServidoresDeTeste, with a name that tells which
// server failed.
INSTANTIATE_TEST_SUITE_P(Servidores, FrameAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
