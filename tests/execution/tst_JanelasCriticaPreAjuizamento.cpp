// The critique and pre-filing pages of the execution batch window and the
// critique's configuration, offscreen on both servers over a small batch:
// a run listing its rows with the persons of an item beneath, "Corrigir
// Fração", a person and an inscription removed; the pre-filing page's
// refusals, its expenses and a run that files the batch. Pictures go to
// the test pictures folder.

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "EditoresGrade.h"
#include "GradeKolt.h"
#include "Info.h"
#include "ItensLote.h"
#include "JanelaTeste.h"
#include "LoteExecucao.h"
#include "frmConfiguracaoCritica.h"
#include "frmExecucao.h"
#include "frmExecucaoCritica.h"
#include "frmExecucaoPreAjuizamento.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// Drives the critique and pre-filing pages through their own widgets, then checks labels, grid
// cells, messages and database rows against each other. SetUp fixes the user, the state and the
// parameters; the helpers create a batch, its debts and a property's parties. A test joins debts
// to its batch before opening the window on it, and has to get through the critique before the
// pre-filing page can be chosen. Messages and questions are read from a TDialogosTeste made before
// the window, and the answer to a question is queued before the click that raises it.
class JanelasCriticaPreAjuizamento : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        // The base goes first, because the parameters and the debtor below are written through
        // AliasPadrao, which needs the test database in place.
        TesteJanela::SetUp();
        // Shared state, not a member: TearDown hands over nullptr again, so the installed accesses
        // do not outlast the test.
        InstalarAcessos(&ConfAcessos1());
        // Configuracao shows what KOLT_GERE_PARAM is for: a user without it cannot save the
        // critique's settings. The other rights let the batch window be worked with here.
        EntrarComo(81, QStringLiteral("JOANA"),
                   {QStringLiteral("KOLT_GERE_EXCAO"), QStringLiteral("KOLT_GERE_ADLOT"), QStringLiteral("KOLT_GERE_AJUPE"),
                    QStringLiteral("KOLT_GERE_PARAM")});
        // Info is global, so the state found is kept before "SP" replaces it and TearDown writes
        // it back. Swapping these two lines would restore "SP" for ever.
        FEstado = Info.Cliente.Estado;
        Info.Cliente.Estado = QStringLiteral("SP");
        // Fixed values, so that no test depends on what the database happened to hold. Several are
        // asserted later: EFCPFCPJ "A" opens the configuration on rbAmbos, and EFENDLOG "N" leaves
        // the first of its seven address boxes unticked. CARACESP "N" is the strict setting that
        // one test turns to "S".
        for (const auto &[codigo, valor] :
             {std::pair{"EFMANUAL", "0,1,2,3"}, std::pair{"LOTEGRUP", "0"}, std::pair{"HABPETEL", "S"},
              std::pair{"QTDIDAPR", "5"}, std::pair{"NCDALOTE", "N"}, std::pair{"APENEXEC", "S"},
              std::pair{"FORMEXEC", "0"}, std::pair{"FORMCANA", "0"}, std::pair{"CARACESP", "N"},
              std::pair{"EFCPFCPJ", "A"}, std::pair{"UTMSENPE", "2"}, std::pair{"EFENDLOG", "N"},
              std::pair{"EFENDNUM", "N"}, std::pair{"EFENDBAI", "N"}, std::pair{"EFENDCID", "N"},
              std::pair{"EFENDEST", "N"}, std::pair{"EFENDCEP", "N"}, std::pair{"EFENDMTJ", "N"}}) {
            // Delete and insert rather than update: it works whether or not the parameter already
            // has a row, never leaves two, and drops whatever else the old row held.
            ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}});
            // ITEMS is left out, so it stays empty. That is why Configuracao reads EFENDLOG as
            // "N|", with nothing after the bar.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                       "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}, {QStringLiteral("V"), QString::fromLatin1(valor)}});
        }
        FDevedor = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Devedor da Crítica"));
    }

    void TearDown() override
    {
        // Both global settings are undone before the base tears down, or the next test in the same
        // process would inherit them.
        Info.Cliente.Estado = FEstado;
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // Returns the new batch's id. The parameters are read at the moment of creation, so a test
    // that needs another setting has to change it before calling this. The mode decides what the
    // critique page offers: "2" shows the parties' box, "0" hides it.
    int Lote(const QString &modo)
    {
        TNovoLote novo;
        novo.Descricao = QStringLiteral("Lote da crítica");
        novo.Modo = modo;
        return TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    }

    // A debt of the inscription worth valor in one active detail.
    int Divida(const QString &inscricao, int devedor, int status = 0, double fracao = 0)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Devedor = devedor;
        divida.Inscricao = inscricao;
        divida.Status = status;
        // The fraction as stored on the debt, which the tests read back as D038. Critica passes
        // 0.25 to get a value the critique finds wrong; the default 0 passes.
        divida.FracaoPaga = fracao;
        const int id = dados.Divida(divida, 100);
        dados.Detalhe(id, 1, 1, {100, 0, QDate(2020, 3, 10)});
        // The same id is D000 in KOLT_LDIVIDA and ID_DIVIDA in the batch's items, so the tests can
        // follow a debt through both tables.
        return id;
    }

    // The batch item made for a debt, or 0 when the debt is in no batch, since a null value
    // converts to 0. It looks by debt alone, which is enough while a test puts a debt into a
    // single batch.
    int Item(int divida)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = :D"),
                             {{QStringLiteral("D"), divida}})
            .toInt();
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores) { return ValorUnicoSQL(AliasPadrao, sql, valores); }

    // The owner of a property, correct and with his addresses, and a
    // company partner of it without any address.
    std::pair<int, int> Partes(const QString &inscricao)
    {
        TDadosTeste dados(AliasPadrao);
        const auto sql = [](const QString &texto, const TValoresSQL &valores = {}) { ExecutarSQL(AliasPadrao, texto, valores); };
        // State, then municipality, then address: each row is pointed to by the next. The owner's
        // address needs both names, because the critique counts Município and Estado among the
        // required fields.
        sql(QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF, DS_ESTADO) values (9901, 'SP', 'São Paulo')"));
        sql(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (9901, 'Campinas', 9901)"));
        // Clears the property party types first, so that ids 1 and 3 are free and only the two
        // types inserted here take part.
        sql(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'IPTU'"));
        sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, "
                           "ORDEM_AJUIZAMENTO) values ('IPTU', 1, 'Proprietário', 'N', 'S', 1)"));
        // ORDEM_AJUIZAMENTO 3 puts the partner behind the owner's 1, the order in which the
        // critique's detail rows are expected.
        sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, "
                           "ORDEM_AJUIZAMENTO) values ('IPTU', 3, 'Co-responsável', 'N', 'S', 3)"));
        // The company first: the party query names the owner before it all
        // the same.
        const int empresa = dados.Pessoa(QStringLiteral("Empresa Ltda"));
        const int dono = dados.Pessoa(QStringLiteral("Dono do Imóvel"));
        // One statement types both people: :E is 1 for the company and 0 for the owner. The type
        // has to agree with the table that receives the document number below.
        sql(QStringLiteral("update ROJ_PESSOA set ID_TP_ENTIDADE = case when ID_PESSOA = :E then 1 else 0 end "
                           "where ID_PESSOA in (:D, :E)"),
            {{QStringLiteral("D"), dono}, {QStringLiteral("E"), empresa}});
        // The CPF has true check digits, as the owner must come out with correct data. Weights 10
        // to 2 over the first nine digits sum to 295, and 2950 mod 11 is 2; weights 11 to 2 over
        // ten digits sum to 347, and 3470 mod 11 is 5.
        sql(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (:P, '52998224725', "
                           "'1234567')"),
            {{QStringLiteral("P"), dono}});
        // This number's check digits hold as well: the weighted sums are 102 and 120, leaving 3
        // and 10 after division by 11, so the digits are 8 and 1. The company is then criticised
        // for its address alone.
        sql(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:P, '11222333000181')"),
            {{QStringLiteral("P"), empresa}});
        // A single row serves as main and delivery address, with both flags at 1. The company gets
        // no row at all, which yields its list of missing fields.
        sql(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, DS_LOGRADOURO, "
                           "NR_ENDERECO, BAIRRO, CEP, ID_MUNICIPIO) values (99001, :P, 1, 1, 'Rua Principal', '12', "
                           "'Centro', '13000000', 9901)"),
            {{QStringLiteral("P"), dono}});
        const int imovel = dados.Imovel(inscricao, dono);
        // Links a person to the property. The start date of 1 January 2020 lies before the debts'
        // detail date of 10 March 2020, so the link is already in force then.
        const auto socio = [&](int id, int pessoa, int tipo) {
            sql(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                               "PERCENTAGEM, ID_TIPO_SOCIO) values (:ID, :I, :P, :INICIO, 'IPTU', 0, :T)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("I"), imovel}, {QStringLiteral("P"), pessoa},
                 {QStringLiteral("INICIO"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}, {QStringLiteral("T"), tipo}});
        };
        socio(99001, dono, 1);
        socio(99002, empresa, 3);
        // Owner first, company second: the caller unpacks the pair by position.
        return {dono, empresa};
    }

    int FDevedor = 0;
    QString FEstado;
};

// An electronic batch of three debts: one of an inscription without any
// party, one whose paid fraction is wrong too, one in agreement in a batch
// of open debts whose property has a partner without address. Every row is
// listed, the persons of an item as its detail rows; the fraction is
// corrected; the company is removed from the parties; the second
// inscription leaves the batch.
TEST_P(JanelasCriticaPreAjuizamento, Critica)
{
    // Only 40.003 gets a property with parties. The other two inscriptions name the same debtor
    // but have no registered owner, and the critique reports that.
    const auto [dono, empresa] = Partes(QStringLiteral("40.003"));
    const int lote = Lote(QStringLiteral("2"));
    const int semDono = Divida(QStringLiteral("40.001"), dono);
    const int fracao = Divida(QStringLiteral("40.002"), dono, 0, 0.25);
    // Status 1 sets this debt apart from the other two, which keep 0, and makes it the one row
    // whose status disagrees with the batch.
    const int partes = Divida(QStringLiteral("40.003"), dono, 1);
    AdicionarDividasAoLote(lote, {{semDono, QStringLiteral("IPTU"), QStringLiteral("40.001"), dono},
                                  {fracao, QStringLiteral("IPTU"), QStringLiteral("40.002"), dono},
                                  {partes, QStringLiteral("IPTU"), QStringLiteral("40.003"), dono}},
                           TChaveGrupoLote::Inscricao, 5);

    // Declared before the window, so it is there for whatever the window raises and goes away
    // after it.
    TDialogosTeste dialogos;
    TfrmExecucao janela(nullptr);
    janela.resize(1200, 720);
    // The window must really be shown, even offscreen: isVisible is false for a child of a hidden
    // window, so the visibility checks below would mean nothing.
    janela.show();
    janela.AbrirLote(lote);
    ASSERT_TRUE(janela.rbCriticar->isEnabled());
    // Checking the radio button is what changes the page. The stack's index 0 is the choice of
    // batch, 2 the critique and 3 the pre-filing.
    janela.rbCriticar->setChecked(true);
    ASSERT_EQ(janela.pgPaginas->currentIndex(), 2);
    TfrmExecucaoCritica &pagina = *janela.pgCritica;
    EXPECT_EQ(pagina.lbTotal->text(), QStringLiteral("3"));
    EXPECT_TRUE(pagina.ckPartes->isVisible());
    EXPECT_TRUE(pagina.ckPartes->isChecked());
    // Ticked so that the run also compares the debts' status; the count in lbSituacao and the
    // SITUACAO text come from this check.
    pagina.ckSituacao->setChecked(true);
    // The click returns only when the run is over, so the results can be checked straight away
    // without waiting.
    pagina.btCriticar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Criticar Inscrições"));
    // The text opens directly with the start time. A run without findings puts a sentence before
    // it saying that pre-filing may go ahead, as the next test shows.
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Início: "))) << dialogos.mensagens[0].texto.toStdString();
    EXPECT_FALSE(janela.rbPreAjuizar->isEnabled());
    // The two buttons swap places during a run, so this checks that the page has returned to rest.
    EXPECT_TRUE(pagina.btCriticar->isVisible());
    EXPECT_FALSE(pagina.btInterromper->isVisible());
    EXPECT_TRUE(janela.rbSelecionarLote->isEnabled());

    TConjuntoDados &lista = pagina.Lista();
    QStringList inscricoes;
    // IrPara moves the list's current row and Valor reads from it. The inscriptions are collected
    // so that rows can be found by name further down; nothing here relies on the order of the
    // list.
    for (int l = 0; l < lista.rowCount(); ++l) {
        lista.IrPara(l);
        inscricoes.append(lista.Valor(QStringLiteral("INSCRICAO")).toString());
    }
    ASSERT_EQ(inscricoes.size(), 3) << inscricoes.join(u' ').toStdString();
    // All three rows have a finding, but the narrower counters see one each: the fraction of
    // 40.002 and the status of 40.003.
    EXPECT_EQ(pagina.lbPendencias->text(), QStringLiteral("3"));
    EXPECT_EQ(pagina.lbFracao->text(), QStringLiteral("1"));
    EXPECT_EQ(pagina.lbSituacao->text(), QStringLiteral("1"));
    const int linhaPartes = int(inscricoes.indexOf(QStringLiteral("40.003")));
    const int linhaFracao = int(inscricoes.indexOf(QStringLiteral("40.002")));
    lista.IrPara(linhaPartes);
    EXPECT_EQ(lista.Valor(QStringLiteral("SITUACAO")).toString(), QStringLiteral("Status Divergente com o tipo de lote"));
    // The wrong fraction in the finding's colours, the right status in the
    // clean ones.
    const int colunaFracao = lista.IndiceCampo(QStringLiteral("FRACAO"));
    const int colunaSituacao = lista.IndiceCampo(QStringLiteral("SITUACAO"));
    // EstiloCelulaOrigem takes the row and column of the underlying list, not those of the grid,
    // so these positions stay right once detail rows are opened.
    EXPECT_EQ(pagina.grdCritica->EstiloCelulaOrigem(linhaFracao, colunaFracao).Fundo, QColor(0xF9, 0xDB, 0xBF));
    EXPECT_EQ(pagina.grdCritica->EstiloCelulaOrigem(linhaFracao, colunaSituacao).Fundo, QColor(0xD8, 0xE7, 0xF5));

    // The persons of the property debt beneath its row.
    TGradeKolt &grade = *pagina.grdCritica;
    // Grid rows and list rows differ as soon as a detail is open, because its rows are counted in
    // the grid too. The position is therefore translated through IndiceNaGrade just before use.
    const int linhaGrade = grade.IndiceNaGrade(lista.index(linhaPartes, 0)).row();
    grade.AbrirDetalhe(linhaGrade);
    // The detail rows' values of one field, and the grid row of a person.
    const auto detalhe = [&grade](const QString &campo) {
        QStringList valores;
        // Walks the whole grid; LinhaDoDetalhe is negative for an ordinary row, so only detail
        // rows are taken. With several details open it gathers the values of them all.
        for (int l = 0; l < grade.model()->rowCount(); ++l)
            if (grade.LinhaDoDetalhe(l) >= 0)
                valores.append(grade.ValorDetalhe(l, campo).toString());
        return valores;
    };
    const auto linhaDaPessoa = [&grade](int pessoa) {
        for (int l = 0; l < grade.model()->rowCount(); ++l)
            if (grade.LinhaDoDetalhe(l) >= 0 && grade.ValorDetalhe(l, QStringLiteral("ID_PESSOA")).toInt() == pessoa)
                return l;
        // -1 means the person is not shown in an open detail, and the removal below is proved by
        // exactly that.
        return -1;
    };
    // Full equality, so the order counts too: the owner precedes the company although the company
    // was created first.
    EXPECT_EQ(detalhe(QStringLiteral("DS_CRITICA")),
              (QStringList{QStringLiteral("<Devedor Principal - Dados Corretos>"),
                           QStringLiteral("Campos obrigatórios: Logradouro, Bairro, Município, Estado, CEP")}));
    // "Motivo da Crítica" in the colours of what was found of the person;
    // "Bloqueado" and "Remover Pessoa" as tick boxes, only the latter
    // turned by the clerk.
    const int motivo = 2, bloqueado = 3, remover = 4;
    EXPECT_EQ(grade.CelulaDetalhe(linhaDaPessoa(dono), motivo).Estilo.Fundo, QColor(0xD8, 0xE7, 0xF5));
    EXPECT_EQ(grade.CelulaDetalhe(linhaDaPessoa(empresa), motivo).Estilo.Fundo, QColor(0xF9, 0xDB, 0xBF));
    EXPECT_EQ(grade.CelulaDetalhe(linhaDaPessoa(empresa), motivo).Estilo.Texto, QColor(0xAE, 0x2C, 0x00));
    const TGradeKolt::TCelulaDetalhe caixaBloqueio = grade.CelulaDetalhe(linhaDaPessoa(empresa), bloqueado);
    const TGradeKolt::TCelulaDetalhe caixaRemocao = grade.CelulaDetalhe(linhaDaPessoa(empresa), remover);
    EXPECT_TRUE(caixaBloqueio.Marcacao && caixaBloqueio.Esmaecida);
    EXPECT_TRUE(caixaRemocao.Marcacao && !caixaRemocao.Esmaecida);
    // The row is translated afresh because the detail opened above has shifted the grid. The first
    // detail stays open, so the check asks only whether the text is among those shown.
    grade.AbrirDetalhe(grade.IndiceNaGrade(lista.index(int(inscricoes.indexOf(QStringLiteral("40.001"))), 0)).row());
    EXPECT_TRUE(detalhe(QStringLiteral("DS_CRITICA")).contains(QStringLiteral("<Proprietário não cadastrado em co-responsáveis.>")));
    Capturar(janela, QStringLiteral("frmExecucao_critica"));

    // "Corrigir Fração" on nothing selected, then on the fraction's row.
    grade.clearSelection();
    pagina.btCorrigirFracao->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Nenhuma inscrição foi selecionada."));
    // Selected by grid row, while linhaFracao is a row of the list, hence the translation.
    grade.selectRow(grade.IndiceNaGrade(lista.index(linhaFracao, 0)).row());
    pagina.btCorrigirFracao->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Registros alterados: 1"));
    // The stored debt has to change from 0.25 to 0, and the open list has to show it as well
    // without another critique.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), fracao}})
                         .toDouble(),
                     0);
    lista.IrPara(linhaFracao);
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("FRACAO")).toDouble(), 0);

    // The company removed from the parties: a click on its box ticks it,
    // Enter on its row turns it back, another click ticks it again; the
    // removal asks and records it; the row leaves the persons.
    ASSERT_GE(linhaDaPessoa(empresa), 0);
    // Finds the middle of the company's removal box. It tries each x of the viewport and keeps the
    // first and last that fall in the column: 700 to 779 would give 739. The height comes from the
    // person's row. If the column were out of sight the result would be x = -1, outside the grid.
    // It is worked out again for each click, as rows can move.
    const auto caixaDaEmpresa = [&] {
        int inicio = -1, fim = -1;
        for (int x = 0; x < grade.viewport()->width(); ++x)
            if (grade.ColunaDetalheEm(x) == remover) {
                // The first hit is kept as the left edge, while the right edge follows the latest
                // hit.
                inicio = inicio < 0 ? x : inicio;
                fim = x;
            }
        return QPoint((inicio + fim) / 2, grade.visualRect(grade.model()->index(linhaDaPessoa(empresa), 0)).center().y());
    };
    // Sent to the viewport, since an item view receives its mouse events there and not on the view
    // itself.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, caixaDaEmpresa());
    EXPECT_TRUE(grade.ValorDetalhe(linhaDaPessoa(empresa), QStringLiteral("REMOVIDO")).toBool());
    // The owner's row guards against a click that ticks everybody.
    EXPECT_FALSE(grade.ValorDetalhe(linhaDaPessoa(dono), QStringLiteral("REMOVIDO")).toBool());
    Capturar(janela, QStringLiteral("frmExecucao_critica_remover_pessoa"));
    // The current cell is put in the INSCRICAO column, away from the box, to show that Enter works
    // from the row as a whole.
    grade.setCurrentIndex(grade.model()->index(linhaDaPessoa(empresa), grade.IndiceColuna(QStringLiteral("INSCRICAO"))));
    QTest::keyClick(&grade, Qt::Key_Return);
    // REMOVIDO is compared as text: a boolean turned into a string reads "true" or "false".
    EXPECT_FALSE(detalhe(QStringLiteral("REMOVIDO")).contains(QStringLiteral("true")));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, caixaDaEmpresa());
    EXPECT_TRUE(detalhe(QStringLiteral("REMOVIDO")).contains(QStringLiteral("true")));
    // The answer waits in the queue before the action starts, because the question is asked and
    // answered inside trigger.
    dialogos.respostas.enqueue(true);
    pagina.acRemoverPessoas->trigger();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja realmente remover as pessoas selecionadas da crítica?"));
    // The person's record is not deleted but marked with REMOVIDA 1, which takes the company out
    // of the grid while leaving its critique stored.
    EXPECT_EQ(Valor(QStringLiteral("select REMOVIDA from ZEQ_CRITICA_PESSOA where ID_LOTE_ITENS = :I and ID_PESSOA = :P"),
                    {{QStringLiteral("I"), Item(partes)}, {QStringLiteral("P"), empresa}})
                  .toInt(),
              1);
    EXPECT_EQ(linhaDaPessoa(empresa), -1);
    EXPECT_GE(linhaDaPessoa(dono), 0);

    // Removing an inscription: none ticked is refused, then the ticked one goes.
    pagina.acRemoverInscricoes->trigger();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há inscrições selecionadas para remoção!"));
    // Ticks the list's own Excluir column. linhaFracao is still good at this point because
    // removing a person took no row from the list; after the removal below it would not be.
    lista.setData(lista.index(linhaFracao, lista.IndiceCampo(QStringLiteral("Excluir"))), true);
    dialogos.respostas.enqueue(true);
    pagina.acRemoverInscricoes->trigger();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja remover as inscrições selecionadas?"));
    // Unlike a person, an inscription leaves its table altogether, so the query finds nothing.
    EXPECT_TRUE(Valor(QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = :D"),
                      {{QStringLiteral("D"), fracao}})
                    .isNull());
    // The list, the page's label and the window's items are three views of the batch, and all have
    // to drop from 3 to 2.
    EXPECT_EQ(lista.rowCount(), 2);
    EXPECT_EQ(pagina.lbTotal->text(), QStringLiteral("2"));
    EXPECT_EQ(janela.Itens().Quantidade(), 2);
}

// A clean batch opens pre-filing; the page refuses a missing attorney, an
// empty split and an expense without reason; the reasons' values follow
// their kind; the run files the batch and the window goes back to its
// batches.
TEST_P(JanelasCriticaPreAjuizamento, PreAjuizamento)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, TP_PROCURADOR) "
                                            "values (7, 'Ana Procuradora', 'S', 1)"), {});
    // An inactive attorney, there only to be missing from the combo box, which must hold a single
    // name.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, TP_PROCURADOR) "
                                            "values (8, 'Bruno Inativo', 'N', 1)"), {});
    TDadosTeste dados(AliasPadrao);
    // The kind letter rules the value: F brings its own, here 35, and V leaves it to be typed. The
    // Q reason below is created without keeping its id, since it is only expected to be absent
    // from the pick list.
    const int fixo = dados.MotivoTramitacao(QStringLiteral("Custas Fixas"), QStringLiteral("F"), 35, 0);
    const int informado = dados.MotivoTramitacao(QStringLiteral("Diligência"), QStringLiteral("V"), 0, 0);
    dados.MotivoTramitacao(QStringLiteral("Por Quantidade"), QStringLiteral("Q"), 3, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S'"), {});
    const int lote = Lote(QStringLiteral("0"));
    // Both debts keep status 0 and fraction 0, so the critique has nothing to report and can open
    // pre-filing.
    const int a = Divida(QStringLiteral("41.001"), FDevedor);
    const int b = Divida(QStringLiteral("41.002"), FDevedor);
    AdicionarDividasAoLote(lote, {{a, QStringLiteral("IPTU"), QStringLiteral("41.001"), FDevedor},
                                  {b, QStringLiteral("IPTU"), QStringLiteral("41.002"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);

    TDialogosTeste dialogos;
    TfrmExecucao janela(nullptr);
    janela.resize(1200, 720);
    janela.show();
    janela.AbrirLote(lote);
    janela.rbCriticar->setChecked(true);
    EXPECT_FALSE(janela.pgCritica->ckPartes->isVisible());

    // "Interromper" during a run: meanwhile only it acts; the run stops
    // before its last item, says nothing and leaves pre-filing closed.
    TfrmExecucaoCritica &critica = *janela.pgCritica;
    bool durante = false;
    // Posted before the click and run when the critique lets events through, because btCriticar's
    // click does not return until the run ends. If the run stopped processing events, the timer
    // would fire too late and durante would still be false.
    QTimer::singleShot(0, &critica, [&] {
        durante = critica.btInterromper->isVisible() && !critica.btCriticar->isVisible()
                  && !janela.rbSelecionarLote->isEnabled() && !critica.btFechar->isEnabled();
        critica.btInterromper->click();
    });
    critica.btCriticar->click();
    EXPECT_TRUE(durante);
    EXPECT_TRUE(critica.Fim().Interrompido);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_FALSE(janela.rbPreAjuizar->isEnabled());
    EXPECT_TRUE(critica.btCriticar->isVisible());
    EXPECT_TRUE(janela.rbSelecionarLote->isEnabled());
    // CRIT_FRACAO is filled as an item is criticised. Below 2 rather than exactly 0 or 1, since
    // how far the run got before the interruption is not fixed.
    EXPECT_LT(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L and CRIT_FRACAO is "
                                           "not null"),
                            {{QStringLiteral("L"), lote}})
                  .toInt(),
              2);

    // A second run over the same batch must finish normally after the interrupted one. Its message
    // is the first of the test, as the interrupted run gave none.
    critica.btCriticar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(
        QStringLiteral("Não há inscrições criticadas. O pré-ajuizamento já pode ser realizado.\r\nInício: ")))
        << dialogos.mensagens[0].texto.toStdString();
    ASSERT_TRUE(janela.rbPreAjuizar->isEnabled());
    janela.rbPreAjuizar->setChecked(true);
    ASSERT_EQ(janela.pgPaginas->currentIndex(), 3);
    TfrmExecucaoPreAjuizamento &pagina = *janela.pgPreAjuizamento;
    ASSERT_EQ(pagina.cbProcurador->count(), 1);
    EXPECT_EQ(pagina.cbProcurador->currentText(), QStringLiteral("Ana Procuradora"));

    // Presses the button and expects exactly one new message with this title and text. A failed
    // ASSERT leaves only the lambda, so the test itself goes on. No answers are queued, as every
    // refusal comes before the confirmation.
    const auto refusa = [&](const QString &titulo, const QString &texto) {
        const qsizetype antes = dialogos.mensagens.size();
        pagina.btPreAjuizar->click();
        ASSERT_EQ(dialogos.mensagens.size(), antes + 1) << texto.toStdString();
        EXPECT_EQ(dialogos.mensagens.last().titulo, titulo);
        EXPECT_EQ(dialogos.mensagens.last().texto, texto);
    };
    pagina.cbProcurador->setCurrentIndex(-1);
    refusa(QStringLiteral("Pré-ajuizar Lote"), QStringLiteral("Valor inválido ou em branco para o campo Procurador"));
    // The attorney is put back first, so that the next refusal can only concern the split.
    pagina.cbProcurador->setCurrentIndex(0);
    pagina.ckDividir->setChecked(true);
    EXPECT_TRUE(pagina.lstProcuradores->isVisible());
    EXPECT_FALSE(pagina.lbDivisao->isVisible());
    refusa(QStringLiteral("Pré-ajuizar Lote"), QStringLiteral("Não há procurador selecionado para pré-ajuizar inscrições!"));
    pagina.lstProcuradores->item(0)->setCheckState(Qt::Checked);
    // Two inscriptions over one ticked attorney make two processes each.
    EXPECT_EQ(pagina.lbDivisao->text(), QStringLiteral("2 processo(s) para cada procurador do(s) 1 selecionado(s)"));
    // Undone so that the batch is filed for the attorney in the combo box, which the stored
    // executions confirm at the end.
    pagina.ckDividir->setChecked(false);

    // Expenses: a row without reason is refused; the fixed reason brings
    // its value, drawn silver; the typed one starts empty.
    TConjuntoDados &despesas = pagina.Despesas();
    pagina.btAdicionarDespesa->click();
    refusa(QStringLiteral("Validar Despesas"), QStringLiteral("É necessário preencher o valor de despesa judicial adicionada."));
    const int motivo = despesas.IndiceCampo(QStringLiteral("ID_DESPESA"));
    const int valor = despesas.IndiceCampo(QStringLiteral("VL_DESPESA"));
    // Setting the reason is enough to fill in the value: 35 comes from the reason itself and is
    // checked two lines down.
    despesas.setData(despesas.index(0, motivo), fixo);
    // With its type set, the first row is complete, and the refusal of the second row further down
    // cannot be blamed on it.
    despesas.setData(despesas.index(0, despesas.IndiceCampo(QStringLiteral("TP_DESPESA"))), 0);
    EXPECT_DOUBLE_EQ(despesas.index(0, valor).data(Qt::EditRole).toDouble(), 35);
    EXPECT_EQ(pagina.grdDespesas->EstiloCelulaOrigem(0, valor).Fundo, QColor(0xC0, 0xC0, 0xC0));
    // An open cell editor is a direct child of the viewport, so counting the children before and
    // after shows whether one was opened.
    const auto editores = [&] {
        return pagina.grdDespesas->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype antes = editores();
    pagina.grdDespesas->edit(pagina.grdDespesas->model()->index(0, valor));
    EXPECT_EQ(editores(), antes) << "a fixed value is not typed";
    // The cell's pick list: the active reasons, but those counted by quantity.
    QStringList oferecidos;
    for (const TItemLista &item : EditoresDaGrade(*pagina.grdDespesas)->ItensCelula(pagina.grdDespesas->model()->index(0, motivo)))
        oferecidos.append(item.Descricao);
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("Custas Fixas"), QStringLiteral("Diligência")}));
    pagina.btAdicionarDespesa->click();
    despesas.setData(despesas.index(1, motivo), informado);
    // Null and not 0: the clerk has to type this value, and leaving it empty is refused just
    // below.
    EXPECT_TRUE(despesas.index(1, valor).data(Qt::EditRole).isNull());
    EXPECT_FALSE(pagina.grdDespesas->EstiloCelulaOrigem(1, valor).Fundo.isValid());
    refusa(QStringLiteral("Validar Despesas"), QStringLiteral("É necessário preencher o valor de despesa judicial adicionada."));
    despesas.setData(despesas.index(1, valor), 12.5);
    despesas.setData(despesas.index(1, despesas.IndiceCampo(QStringLiteral("TP_DESPESA"))), 0);
    // A third row is added only to be removed. It is made current first, since the button works on
    // the current row, and the two rows before it must keep their values.
    pagina.btAdicionarDespesa->click();
    ASSERT_EQ(despesas.rowCount(), 3);
    pagina.grdDespesas->setCurrentIndex(pagina.grdDespesas->model()->index(2, valor));
    pagina.btRemoverDespesa->click();
    ASSERT_EQ(despesas.rowCount(), 2);
    EXPECT_DOUBLE_EQ(despesas.index(0, valor).data(Qt::EditRole).toDouble(), 35);
    EXPECT_DOUBLE_EQ(despesas.index(1, valor).data(Qt::EditRole).toDouble(), 12.5);
    EXPECT_EQ(despesas.index(1, motivo).data(Qt::EditRole).toInt(), informado);
    QCoreApplication::processEvents();   // the attorney's row laid out again after the split was undone
    Capturar(janela, QStringLiteral("frmExecucao_preajuizamento"));

    // "Não" at the confirmation changes nothing; "Sim" files the batch.
    dialogos.respostas.enqueue(false);
    pagina.btPreAjuizar->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Confirma o pré-ajuizamento de 2 inscrições?"));
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :L"), {{QStringLiteral("L"), lote}}).toInt(), 0);
    dialogos.respostas.enqueue(true);
    pagina.btPreAjuizar->click();
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Pré-ajuizamento realizado com sucesso!\rInicio: ")))
        << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :L"), {{QStringLiteral("L"), lote}}).toInt(), 1);
    // Distinct over all executions of the batch: a lone 7 shows that both went to the chosen
    // attorney and the undone split left no trace.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select distinct E.ID_PROCURADOR from KOLT_EXECUCAO E where E.ID_LOTE = :L"),
                          {{QStringLiteral("L"), lote}}),
              QList<int>{7});
    TConsulta lancadas(AliasPadrao);
    // Ordered by reason and then by entry, so that the comparison below is repeatable on both
    // servers.
    lancadas.Preparar(QStringLiteral("select T.ID_MOTIVO_TRAMITACAO, T.VALOR from KOLT_EXECUCAO_TRAMITACAO T join "
                                     "KOLT_EXECUCAO E on (E.ID_EXECUCAO = T.ID_EXECUCAO) where E.ID_LOTE = :L "
                                     "order by T.ID_MOTIVO_TRAMITACAO, T.ID_TRAMITACAO"));
    lancadas.Vincular(QStringLiteral("L"), lote);
    lancadas.Executar();
    // The reasons' ids are not known beforehand, so they are turned into F and V. The fixed reason
    // was created first and is expected to sort first.
    QStringList valores;
    while (lancadas.Proximo())
        valores.append(QStringLiteral("%1=%2").arg(lancadas.Valor(0).toInt() == fixo ? QStringLiteral("F") : QStringLiteral("V"))
                           .arg(lancadas.Valor(1).toDouble()));
    // Two processes (one per inscription), each with both expenses.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("F=35"), QStringLiteral("F=35"), QStringLiteral("V=12.5"),
                                    QStringLiteral("V=12.5")}));
    // After filing, the window has let go of the batch: the first page is back, pre-filing is
    // closed and the batch is no longer the current one.
    EXPECT_TRUE(janela.rbSelecionarLote->isChecked());
    EXPECT_EQ(janela.pgPaginas->currentIndex(), 0);
    EXPECT_FALSE(janela.rbPreAjuizar->isEnabled());
    EXPECT_EQ(janela.LoteAtual() == lote, false);
}

// With CARACESP "S" a taxpayer name's invalid characters do not hold
// pre-filing back: the row stays listed, its name in the warning colours.
TEST_P(JanelasCriticaPreAjuizamento, NomeComCaracteresInvalidos)
{
    // SetUp stored "N", so the change has to come before the batch is created and the window
    // opened, where the setting may be read.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_PARAMETROS set VALOR = 'S' where MODULO = 'KOLT' and PARAMETRO = 'CARACESP'"),
                {});
    // The ampersand is the character the critique objects to.
    const int devedor = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Devedor & Filhos"));
    const int lote = Lote(QStringLiteral("0"));
    const int divida = Divida(QStringLiteral("42.001"), devedor);
    AdicionarDividasAoLote(lote, {{divida, QStringLiteral("IPTU"), QStringLiteral("42.001"), devedor}},
                           TChaveGrupoLote::Inscricao, 5);
    TDialogosTeste dialogos;
    TfrmExecucao janela(nullptr);
    janela.show();
    janela.AbrirLote(lote);
    janela.rbCriticar->setChecked(true);
    TfrmExecucaoCritica &pagina = *janela.pgCritica;
    // The taxpayer's name is examined only for this run's purpose, so its box is ticked before
    // starting.
    pagina.ckContribuinte->setChecked(true);
    pagina.btCriticar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    // A sentence of its own, different from that of a batch without findings: warnings are
    // mentioned, yet pre-filing opens.
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral(
        "Não há inscrições criticadas, ou somente inscrições com alertas. O pré-ajuizamento já pode ser realizado.")))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_TRUE(janela.rbPreAjuizar->isEnabled());
    ASSERT_EQ(pagina.Lista().rowCount(), 1);
    const TEstiloCelula nome = pagina.grdCritica->EstiloCelulaOrigem(0, pagina.Lista().IndiceCampo(QStringLiteral("CONTRIBUINTE")));
    // Yellow marks a warning, as opposed to the orange F9DBBF of a finding that holds the batch
    // back in Critica.
    EXPECT_EQ(nome.Fundo, QColor(0xFF, 0xFF, 0x88));
    EXPECT_EQ(nome.Texto, QColor(136, 136, 0));
}

// The configuration opens with the stored settings; a text of two
// statements is refused and nothing is stored; a good one is stored with
// its flag and the CPF/CNPJ mode.
TEST_P(JanelasCriticaPreAjuizamento, Configuracao)
{
    TDialogosTeste dialogos;
    // Handed to the dialog by the caller: Cep set here has to appear as a ticked ckImovelCep.
    TPartesImovelCritica imovel;
    imovel.Cep = true;
    TfrmConfiguracaoCritica dialogo(imovel);
    dialogo.show();
    EXPECT_TRUE(dialogo.rbAmbos->isChecked());
    ASSERT_EQ(dialogo.ckEntrega.size(), 7);
    EXPECT_FALSE(dialogo.ckEntrega[0]->isChecked());
    EXPECT_FALSE(dialogo.mmEntrega[0]->isEnabled());
    // The box shows a ready-made query although the stored ITEMS is empty, so the clerk starts
    // from a working text.
    EXPECT_EQ(dialogo.mmEntrega[0]->toPlainText(), QStringLiteral("select endereco_entrega from proc_kolt_enderecos(:chave, :modulo)"));
    EXPECT_TRUE(dialogo.ckImovelCep->isChecked());
    // The query can be edited only while its box is ticked.
    dialogo.ckEntrega[0]->setChecked(true);
    EXPECT_TRUE(dialogo.mmEntrega[0]->isEnabled());
    Capturar(dialogo, QStringLiteral("frmConfiguracaoCritica"));

    // Gives a parameter as "VALOR|ITEMS", so the flag and the query text are compared in one go.
    // Blanks around VALOR are cut off, and an empty ITEMS leaves nothing after the bar.
    const auto parametro = [this](const char *codigo) {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select VALOR, ITEMS from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"));
        c.Vincular(QStringLiteral("P"), QString::fromLatin1(codigo));
        c.Executar();
        c.Proximo();
        return QStringLiteral("%1|%2").arg(c.Valor(0).toString().trimmed(), c.Valor(1).toString());
    };
    dialogo.mmEntrega[0]->setPlainText(
        QStringLiteral("select endereco_entrega from proc_kolt_enderecos(:chave, :modulo); delete from UVE_PARAMETROS"));
    // The box is ticked by now, so a stored "N|" after this click proves that the flag was held
    // back together with the bad text.
    dialogo.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Configuração da Crítica"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("A consulta de EFENDLOG deve ser uma única instrução SELECT."));
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(parametro("EFENDLOG"), QStringLiteral("N|"));

    dialogo.mmEntrega[0]->setPlainText(QStringLiteral("select bairro_entrega from proc_kolt_enderecos(:chave, :modulo)"));
    dialogo.rbVazio->setChecked(true);
    // The stored texts run as queries: only the parameters' right changes them.
    EntrarComo(82, QStringLiteral("PEDRO"), {QStringLiteral("KOLT_GERE_EXCAO")});
    // The dialog was opened by a user with the right, so the refusal shows that the right is
    // looked up at saving and not at opening.
    dialogo.btSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Usuário sem permissão para alterar a configuração da crítica."));
    EXPECT_EQ(parametro("EFENDLOG"), QStringLiteral("N|"));
    // This user has the parameters' right and no other, which proves it sufficient. The dialog is
    // still open with the same texts and is simply saved again.
    EntrarComo(83, QStringLiteral("MARIA"), {QStringLiteral("KOLT_GERE_PARAM")});
    dialogo.btSalvar->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(parametro("EFENDLOG"), QStringLiteral("S|select bairro_entrega from proc_kolt_enderecos(:chave, :modulo)"));
    // rbVazio is stored as "Z". This parameter has no query, so ITEMS stays empty.
    EXPECT_EQ(parametro("EFCPFCPJ"), QStringLiteral("Z|"));
}

// Runs each test once for every server in ServidoresDeTeste, and NomeServidorTeste supplies the
// suffix that tells the runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasCriticaPreAjuizamento, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
