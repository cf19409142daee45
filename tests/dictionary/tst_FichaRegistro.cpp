/*
 * Prints the record sheet TFichaRegistro to a PDF, reads its text back and searches it for what
 * should and should not be there. For each test the fixture creates a table with its dictionary
 * entries, sections and three records; a test adds the fields, occurrences or partners it needs,
 * builds a sheet from Origem and hands it to Pdf. Options and the order of the items are set on
 * the sheet before Pdf, which calls Montar, and Info.Modulo before the sheet is created. The last
 * test works through the print window TF_Imprime_Dic and takes the page texts while its preview is
 * open.
 */
#include "ArquivoIni.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "F_Imprime_Dic.h"
#include "FichaRegistro.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LeituraPdf.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"
#include "frmVisualizarRelatorio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A small register described by the dictionary: a name (C), a tick (L), a
// yes/no code (S) and an SQL detail shown as an information item (I) in
// the section "Dados Gerais", a note (M) in "Observações", and, when
// asked, sixty more text fields in "Campos".
class FichaRegistro : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        // Info is global, so it is copied before its path is turned to the temporary folder and
        // restored in TearDown. QTemporaryDir deletes the folder and its contents together with
        // the fixture.
        Info.Caminho = FPasta.path();
        QString colunas;
        // Gives ", C01 varchar(10)" up to C60, with a leading comma because the piece is placed
        // right after OBS. SecaoLongaEmBlocos forms the same names with the same padding, so both
        // must change together.
        for (int i = 1; i <= 60; ++i)
            colunas += QStringLiteral(", C%1 varchar(10)").arg(i, 2, 10, QLatin1Char('0'));
        Banco().Executar(QStringLiteral("create table FICHA_CADASTRO (REFERENCIAL integer not null primary key, "
                                        "NOME varchar(40), ATIVO char(1), SIT char(1), OBS varchar(200)%1)")
                             .arg(colunas));
        // Names the key column of the table, which ItensDaLista expects back from CampoChave.
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO, CAMPO_CHAVE) "
                                        "values ('FICHA_CADASTRO', 'Ficha', 'REFERENCIAL')"));
        // The numbers 1 and 2 are the ones passed as secao to Campo below, which is how a field
        // gets into its section.
        Secao(1, QStringLiteral("Dados Gerais"));
        Secao(2, QStringLiteral("Observações"));
        Campo(QStringLiteral("NOME"), QStringLiteral("Nome do Contribuinte"), QStringLiteral("C"), 1, 1, 40);
        Campo(QStringLiteral("ATIVO"), QStringLiteral("Cadastro Ativo"), QStringLiteral("L"), 1, 2, 80);
        Campo(QStringLiteral("SIT"), QStringLiteral("Situação Regular"), QStringLiteral("S"), 1, 3, 120);
        // INFO has no column in the table. Its value comes from the expression in the parameters,
        // worked out on the record's NOME, so Maria prints as MARIA.
        Campo(QStringLiteral("INFO"), QStringLiteral("Nome em Maiúsculas"), QStringLiteral("I"), 1, 4, 160,
              QStringLiteral("4"), QStringLiteral(";;upper( :NOME)"), QStringLiteral("SQL"));
        Campo(QStringLiteral("OBS"), QStringLiteral("Observação"), QStringLiteral("M"), 2, 1, 40);
        // The angle brackets check that a memo reaches the page as plain text and is not taken for
        // markup.
        Registro(1, QStringLiteral("Maria"), QStringLiteral("linha <um>"));
        Registro(2, QStringLiteral("João"), QString());
        Registro(3, QStringLiteral("Pedro"), QString());
    }

    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // This helper and the ones below put texts between quotes just as given, so the texts passed
    // to them must not contain an apostrophe.
    void Secao(int secao, const QString &nome)
    {
        Banco().Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) "
                                        "values ('FICHA_CADASTRO', %1, '%2')").arg(secao).arg(nome));
    }

    // Fills the markers from the lowest up: the first arg call takes %1 to %4, the next three put
    // section, order and top into %5, %6 and %7, and the last fills %8 and %9. Later calls scan
    // the text again, so a name or label must not contain a percent sign followed by a digit.
    // tipoDado goes in without quotes and has to be a number; empty parametros and externa are
    // stored as null.
    void Campo(const QString &nome, const QString &rotulo, const QString &tipo, int secao, int ordem, int topo,
               const QString &tipoDado = QStringLiteral("0"), const QString &parametros = QString(),
               const QString &externa = QString())
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                        "TIPO_DADO, TAMANHO, DECIMAIS, SECAO, APRESENTACAO, ESQUERDA, TOPO, LARGURA, "
                                        "ALTURA, TE_PARAMETROS, TABELA_EXTERNA) values ('FICHA_CADASTRO', '%1', '%2', "
                                        "'%3', %4, 40, 0, %5, %6, 16, %7, 200, 40, %8, %9)")
                             .arg(nome, rotulo, tipo, tipoDado)
                             .arg(secao)
                             .arg(ordem)
                             .arg(topo)
                             .arg(parametros.isEmpty() ? QStringLiteral("null") : u'\'' + parametros + u'\'',
                                  externa.isEmpty() ? QStringLiteral("null") : u'\'' + externa + u'\''));
    }

    // ATIVO is 'S' and SIT is 'N' in each record, so the records differ only in key, name and
    // note. An empty obs is stored as null.
    void Registro(int referencial, const QString &nome, const QString &obs)
    {
        Banco().Executar(QStringLiteral("insert into FICHA_CADASTRO (REFERENCIAL, NOME, ATIVO, SIT, OBS) "
                                        "values (%1, '%2', 'S', 'N', %3)")
                             .arg(referencial)
                             .arg(nome, obs.isEmpty() ? QStringLiteral("null") : u'\'' + obs + u'\''));
    }

    // referencial is used as the key, as the last digit of the date and in the process number: 1
    // gives 2024-03-01 and P-1, which the sheet prints as 01/03/2024. It must lie between 1 and 9
    // for the date to be valid. origem is the key of the record that the occurrence belongs to.
    void Ocorrencia(int referencial, int origem, int ativo, const QString &historico)
    {
        Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, PROCESSO, "
                                        "HISTORICO, ATIVO) values (%1, %2, 'FICH', '2024-03-0%1', 'P-%1', '%3', %4)")
                             .arg(referencial)
                             .arg(origem)
                             .arg(historico)
                             .arg(ativo));
    }

    // With ocorrencias empty the sheet has no occurrences item; "FICH" is the TIPO that Ocorrencia
    // stores. filtro is an SQL condition that reaches the table through the alias A, and an empty
    // one takes all records.
    static TOrigemFicha Origem(const QString &ocorrencias = QString(), const QString &filtro = QString())
    {
        TOrigemFicha origem;
        origem.Tabela = QStringLiteral("FICHA_CADASTRO");
        origem.Titulo = QStringLiteral("Ficha Cadastral");
        origem.Ordem = QStringLiteral("REFERENCIAL");
        origem.Filtro = filtro;
        origem.Ocorrencias = ocorrencias;
        return origem;
    }

    // The sheet as a PDF, read back as a reader sees it (with colunas, the
    // columns kept in place).
    QString Pdf(TFichaRegistro &ficha, bool colunas = false)
    {
        // Montar must come before the PDF is saved. Calling it here leaves a test free to move,
        // tick and set options on the sheet first.
        ficha.Montar();
        const QString arquivo = FPasta.filePath(QStringLiteral("ficha.pdf"));
        ficha.Relatorio().SalvarPDF(arquivo);
        // With KOLT_FICHA_EXEMPLO set to a file name, the PDF is also copied there. QFile::copy
        // does not overwrite, hence the remove before it; after several sheets the last one
        // remains.
        const QString exemplo = qEnvironmentVariable("KOLT_FICHA_EXEMPLO");
        if (!exemplo.isEmpty()) {
            QFile::remove(exemplo);
            QFile::copy(arquivo, exemplo);
        }
        return TextoDoPdf(arquivo, colunas);
    }

    // Looks items up by name because MoverItem changes their positions. A name that matches no
    // item changes nothing.
    static void Marcar(TFichaRegistro &ficha, const QString &nome, bool marcado)
    {
        for (TItemFicha &item : ficha.Itens) {
            if (item.Nome == nome)
                item.Marcado = marcado;
        }
    }

    QTemporaryDir FPasta;
    TInfo FInfo;
};

TEST_P(FichaRegistro, ItensDaLista)
{
    TFichaRegistro semOcorrencias(Origem());
    // C01 to C60 exist in the table but not in the dictionary, so they bring no item of their own.
    ASSERT_EQ(semOcorrencias.Itens.size(), 2);
    EXPECT_EQ(semOcorrencias.Itens.at(0).Nome, QStringLiteral("Dados Gerais"));
    EXPECT_EQ(semOcorrencias.Itens.at(1).Nome, QStringLiteral("Observações"));
    EXPECT_TRUE(semOcorrencias.Itens.at(0).Marcado);
    EXPECT_EQ(semOcorrencias.CampoChave(), QStringLiteral("REFERENCIAL"));

    TFichaRegistro comOcorrencias(Origem(QStringLiteral("FICH")));
    ASSERT_EQ(comOcorrencias.Itens.size(), 3);
    EXPECT_EQ(comOcorrencias.Itens.at(2).Nome, QStringLiteral("Ocorrências"));
    EXPECT_EQ(comOcorrencias.Itens.at(2).Tag, TItemFicha::Ocorrencias);
    // The arguments are position and step. The first move gives Dados Gerais, Ocorrências,
    // Observações; the second puts Ocorrências on top; the third asks to go above the top and must
    // leave the order as it is.
    comOcorrencias.MoverItem(2, -1);
    comOcorrencias.MoverItem(1, -1);
    comOcorrencias.MoverItem(0, -1);
    EXPECT_EQ(comOcorrencias.Itens.at(0).Tag, TItemFicha::Ocorrencias);
    EXPECT_EQ(comOcorrencias.Itens.at(2).Nome, QStringLiteral("Observações"));
}

// Line by line only the texts, dates, numbers, addresses and memos print;
// the screen layout also prints the ticks, the yes/no codes and the
// information items.
TEST_P(FichaRegistro, PorLinhasEComLayout)
{
    struct TCaso {
        const char *nome;
        bool comLayout;
    };
    for (const TCaso &caso : {TCaso{"por linhas", false}, TCaso{"com layout", true}}) {
        SCOPED_TRACE(caso.nome);
        TFichaRegistro ficha(Origem(QString(), QStringLiteral("A.REFERENCIAL = 1")));
        ficha.ComLayout = caso.comLayout;
        const QString texto = Pdf(ficha);
        EXPECT_TRUE(texto.contains(QStringLiteral("Nome do Contribuinte:"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Maria")));
        EXPECT_TRUE(texto.contains(QStringLiteral("linha <um>")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Dados Gerais:")));
        // caso.comLayout is itself the expected answer for these four texts. The search is case
        // sensitive, so MARIA is found only where the information item prints, not in the name
        // Maria.
        EXPECT_EQ(texto.contains(QStringLiteral("Cadastro Ativo")), caso.comLayout);
        EXPECT_EQ(texto.contains(QStringLiteral("Situação Regular:")), caso.comLayout);
        EXPECT_EQ(texto.contains(QStringLiteral("Nome em Maiúsculas:")), caso.comLayout);
        EXPECT_EQ(texto.contains(QStringLiteral("MARIA")), caso.comLayout);
    }
}

// A long section begins again under its title every 25 printed rows (37 in
// a tax module).
TEST_P(FichaRegistro, SecaoLongaEmBlocos)
{
    // Removes the fields described in SetUp, so that the sixty in section 3 are the only ones left
    // to print. The table and its columns stay.
    Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'FICHA_CADASTRO'"));
    Secao(3, QStringLiteral("Campos"));
    for (int i = 1; i <= 60; ++i) {
        const QString nome = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        Campo(nome, QStringLiteral("Campo ") + nome, QStringLiteral("C"), 3, i, 20);
    }
    struct TCaso {
        const char *nome;
        QString modulo;
        QList<int> blocos;
    };
    // The blocks add up to the sixty fields, the last one taking the rest: 25 + 25 + 10 in DEF and
    // 37 + 23 in KOLT.
    const QList<TCaso> casos{{"módulo não tributário", QStringLiteral("DEF"), {25, 25, 10}},
                             {"módulo tributário", QStringLiteral("KOLT"), {37, 23}}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Info.Modulo = caso.modulo;
        TFichaRegistro ficha(Origem(QString(), QStringLiteral("A.REFERENCIAL = 1")));
        const QString texto = Pdf(ficha);
        // The title opens each block, so the split leaves what precedes the first title as piece
        // 0, which is dropped, and then one piece per block. Labels such as "Campo C01:" do not
        // contain "Campos:" and cause no split.
        QStringList blocos = texto.split(QStringLiteral("Campos:"));
        blocos.removeFirst();
        QList<int> contagem;
        for (const QString &bloco : blocos)
            contagem.append(int(bloco.count(QRegularExpression(QStringLiteral("Campo C\\d\\d:")))));
        EXPECT_EQ(contagem, caso.blocos) << texto.toStdString();
    }
}

// The occurrences print under each record wherever their item stands in
// the list; only the active ones when asked, under their own title.
TEST_P(FichaRegistro, OcorrenciasDoRegistro)
{
    // Record 1 gets one active and one inactive occurrence. The third belongs to record 2, which
    // the filter leaves out, so its text must not appear.
    Ocorrencia(1, 1, 1, QStringLiteral("Notificado em mãos"));
    Ocorrencia(2, 1, 0, QStringLiteral("Lançamento cancelado"));
    Ocorrencia(3, 2, 1, QStringLiteral("Outro registro"));
    struct TCaso {
        const char *nome;
        bool somenteAtivas;
        bool inativa;
        QString titulo;
    };
    const QList<TCaso> casos{{"todas", false, true, QStringLiteral("Ocorrências:")},
                             {"somente ativas", true, false, QStringLiteral("Ocorrências - Somente Ativas:")}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFichaRegistro ficha(Origem(QStringLiteral("FICH"), QStringLiteral("A.REFERENCIAL = 1")));
        ficha.MoverItem(2, -1);
        ficha.MoverItem(1, -1);
        ASSERT_EQ(ficha.Itens.at(0).Tag, TItemFicha::Ocorrencias);
        ficha.SomenteOcorrenciasAtivas = caso.somenteAtivas;
        const QString texto = Pdf(ficha);
        EXPECT_TRUE(texto.contains(caso.titulo)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Notificado em mãos")));
        EXPECT_TRUE(texto.contains(QStringLiteral("P-1")));
        EXPECT_TRUE(texto.contains(QStringLiteral("01/03/2024")));
        EXPECT_EQ(texto.contains(QStringLiteral("Lançamento cancelado")), caso.inativa);
        EXPECT_FALSE(texto.contains(QStringLiteral("Outro registro")));
        // The sections still print above them.
        EXPECT_LT(texto.indexOf(QStringLiteral("Dados Gerais:")), texto.indexOf(caso.titulo));
    }

    // The item is in the list because a type was given, but unticking it keeps the occurrences off
    // the paper.
    TFichaRegistro desmarcada(Origem(QStringLiteral("FICH"), QStringLiteral("A.REFERENCIAL = 1")));
    Marcar(desmarcada, QStringLiteral("Ocorrências"), false);
    EXPECT_FALSE(Pdf(desmarcada).contains(QStringLiteral("Notificado em mãos")));
}

// An empty condition prints every record in the caller's order; a record
// without occurrences prints no occurrence title.
TEST_P(FichaRegistro, CondicaoVaziaImprimeTodos)
{
    Ocorrencia(1, 3, 1, QStringLiteral("Só do Pedro"));
    TOrigemFicha origem = Origem(QStringLiteral("FICH"));
    // Descending by key, against the order in which the records were inserted: Pedro (3), João
    // (2), Maria (1).
    origem.Ordem = QStringLiteral("REFERENCIAL desc");
    TFichaRegistro ficha(origem);
    EXPECT_EQ(ficha.Registros().Quantidade(), 3);
    const QString texto = Pdf(ficha);
    const qsizetype pedro = texto.indexOf(QStringLiteral("Pedro"));
    const qsizetype joao = texto.indexOf(QStringLiteral("João"));
    const qsizetype maria = texto.indexOf(QStringLiteral("Maria"));
    // indexOf gives -1 for a missing text, and -1 would pass the comparison with joao below, so
    // Pedro has to be found first.
    ASSERT_GE(pedro, 0) << texto.toStdString();
    EXPECT_LT(pedro, joao);
    EXPECT_LT(joao, maria);
    // Only Pedro has an occurrence, so the title stands once, and its text must come before the
    // next record begins.
    EXPECT_EQ(texto.count(QStringLiteral("Ocorrências:")), 1);
    EXPECT_LT(texto.indexOf(QStringLiteral("Só do Pedro")), joao);
}

// The header of the report bases with the caller's title, the date unless
// the workstation says "ImpData" is not "S", and the sheet's own footer.
TEST_P(FichaRegistro, CabecalhoERodape)
{
    Info.Usuario = QStringLiteral("clerk");
    const QString hoje = ServerNow().toString(QStringLiteral("dd/MM/yyyy"));
    struct TCaso {
        const char *nome;
        QString impData;   // empty: no file
        bool data;
    };
    const QList<TCaso> casos{{"sem arquivo", QString(), true},
                             {"ImpData S", QStringLiteral("S"), true},
                             {"ImpData N", QStringLiteral("N"), false}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts without the file, since a value written by the case before would still
        // be there. GravarIni then writes one only when the case has a value.
        QFile::remove(ArquivoConfiguracaoLocal());
        if (!caso.impData.isEmpty())
            GravarIni(ArquivoConfiguracaoLocal(), QStringLiteral("IMPRESSORA"), QStringLiteral("ImpData"), caso.impData);
        TFichaRegistro ficha(Origem(QString(), QStringLiteral("A.REFERENCIAL = 2")));
        const QString texto = Pdf(ficha);
        EXPECT_TRUE(texto.contains(QStringLiteral("Ficha Cadastral")));
        EXPECT_TRUE(texto.contains(QStringLiteral("QELM - Fichario")));
        const qsizetype impresso = texto.indexOf(QStringLiteral("Impresso por clerk em ") + hoje);
        ASSERT_GE(impresso, 0) << texto.toStdString();
        // The date of the header is the same day's date, apart from the
        // footer's time stamp.
        const QString semRodape = QString(texto).remove(impresso, 40);
        // "Impresso por clerk em " and the date take 22 + 10 = 32 characters, so the 40 removed
        // are sure to include the footer's date, and a date still found is the header's. A user
        // name more than 8 characters longer would need a wider cut.
        EXPECT_EQ(semRodape.contains(hoje), caso.data) << texto.toStdString();
    }
}

// In the services tax module the partners of the business print below
// each record: those of the module, the responsible person (M012) with
// what the partners of the same type in force today leave of the 100%.
TEST_P(FichaRegistro, CoResponsaveisNoMobiliario)
{
    Info.Modulo = QStringLiteral("PONF");
    // M012 needs both a column and a dictionary entry. The 10 stored in record 1 is the ID_PESSOA
    // of Ana; record 2 keeps null.
    Banco().Executar(QStringLiteral("alter table FICHA_CADASTRO add M012 integer"));
    Campo(QStringLiteral("M012"), QStringLiteral("Responsável"), QStringLiteral("N"), 1, 5, 200);
    Banco().Executar(QStringLiteral("update FICHA_CADASTRO set M012 = 10 where REFERENCIAL = 1"));
    // The documents where the person register keeps them: natural persons'
    // CPFs, a company's CNPJ.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) "
                                    "values (1, '11122233344', '12.345.678-9')"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (12, '99988877766')"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (13, '12312312312')"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (11, '11222333000181')"));
    // The values are person, kind of entity, name, row among natural persons and row among
    // companies. Bruno Sócio points to a company row, so a CNPJ is expected for him, and the
    // others point to CPF rows.
    const QStringList pessoas{QStringLiteral("10, 2, 'Ana Responsável', 1, null"),
                              QStringLiteral("11, 1, 'Bruno Sócio', null, 11"),
                              QStringLiteral("12, 2, 'Carla Antiga', 12, null"),
                              QStringLiteral("13, 2, 'Davi Outro Módulo', 13, null")};
    for (const QString &pessoa : pessoas)
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA, "
                                        "ID_PESSOA_JURIDICA) values (%1)").arg(pessoa));
    Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP) values ('PONF', 2, 'Sócio')"));
    // The values are partner, person, start, end, module and percentage; the insert adds business
    // 1 and type 2. Ana is stored with 0 and must print what the others leave: 100 - 30 of Bruno =
    // 70. Carla's 25 does not count because her term ended in 2021, nor Davi's 10, which belongs
    // to another module.
    const QStringList socios{QStringLiteral("1, 10, '2020-01-01', null, 'PONF', 0"),
                             QStringLiteral("2, 11, '2020-01-01', null, 'PONF', 30"),
                             QStringLiteral("3, 12, '2019-01-01', '2021-01-01', 'PONF', 25"),
                             QStringLiteral("4, 13, '2020-01-01', null, 'IPTU', 10")};
    for (const QString &socio : socios)
        Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, CODIGO_SOCIO, DATA_INICIO, DATA_TERMINO, "
                                        "MODULO, PERCENTAGEM, REFERENCIAL_MOB, ID_TIPO_SOCIO) values (%1, 1, 2)")
                             .arg(socio));

    TFichaRegistro ficha(Origem(QString(), QStringLiteral("A.REFERENCIAL in (1, 2)")));
    // Nothing in Origem asks for partners; with this module set, the item comes by itself, after
    // the sections.
    ASSERT_EQ(ficha.Itens.last().Tag, TItemFicha::CoResponsaveis);
    EXPECT_EQ(ficha.Itens.last().Nome, QStringLiteral("Co-Responsáveis"));
    // Keeping the columns in place puts the cells of a partner on one line of text. The helper
    // below returns the first line with the name, its runs of blanks reduced to one, or an empty
    // text when there is none.
    const QStringList linhas = Pdf(ficha, true).split(u'\n');
    const auto linha = [&](const QString &nome) {
        for (const QString &l : linhas) {
            if (l.contains(nome))
                return l.simplified();
        }
        return QString();
    };
    // The cells are type, name, share, RG, CPF or CNPJ, start and end. Empty ones vanish with the
    // blanks, which is why this line has no end date and Bruno's has no RG either.
    EXPECT_EQ(linha(QStringLiteral("Ana Responsável")),
              QStringLiteral("Sócio Ana Responsável 70,00% 12.345.678-9 111.222.333-44 01/01/2020"))
        << linhas.join(u'\n').toStdString();
    EXPECT_EQ(linha(QStringLiteral("Bruno Sócio")),
              QStringLiteral("Sócio Bruno Sócio 30,00% 11.222.333/0001-81 01/01/2020"));
    // A partner whose term is over still prints, with the stored 25% and the end date; that share
    // is only left out of the sum behind Ana's 70%.
    EXPECT_EQ(linha(QStringLiteral("Carla Antiga")),
              QStringLiteral("Sócio Carla Antiga 25,00% 999.888.777-66 01/01/2019 01/01/2021"));
    EXPECT_TRUE(linha(QStringLiteral("Davi Outro Módulo")).isEmpty());
    // The second business has no partners: one title only.
    EXPECT_EQ(linhas.join(u'\n').count(QStringLiteral("Co-Responsáveis:")), 1);
}

// The window: the list as the clerk orders and ticks it, the layout, the
// margin (digits only) and the active occurrences reach the sheet; the
// preview opens and the dialog closes with OK and Imprimiu set.
TEST_P(FichaRegistro, JanelaImprime)
{
    Ocorrencia(1, 1, 1, QStringLiteral("Notificado em mãos"));
    Ocorrencia(2, 1, 0, QStringLiteral("Lançamento cancelado"));
    // Takes the same table, title, order and occurrence type as Origem gives the other tests. The
    // window keeps a sheet of its own, reached through Ficha().
    auto janela = TF_Imprime_Dic::CriaDaTabela(nullptr, QStringLiteral("FICHA_CADASTRO"), QStringLiteral("Ficha Cadastral"),
                                               QStringLiteral("REFERENCIAL"), QStringLiteral("A.REFERENCIAL = 1"),
                                               QStringLiteral("FICH"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Imprimir"));
    ASSERT_EQ(janela->lstSecoes->count(), 3);
    EXPECT_TRUE(janela->rbPorLinhas->isChecked());
    EXPECT_EQ(janela->edtMargem->text(), QStringLiteral("0"));
    EXPECT_FALSE(janela->chkSomenteAtivas->isChecked());

    // The row is selected once, so the selection must follow the item as it moves: two clicks take
    // it from 2 to 0, and the third, at the top, must change nothing.
    janela->lstSecoes->setCurrentRow(2);
    janela->btnAcima->click();
    janela->btnAcima->click();
    janela->btnAcima->click();
    EXPECT_EQ(janela->lstSecoes->item(0)->text(), QStringLiteral("Ocorrências"));
    // The order is now Ocorrências, Dados Gerais, Observações. All are unticked, all ticked again,
    // and then item 2, Observações, is unticked alone, which is why its title must be missing from
    // the page.
    janela->btnNenhum->click();
    EXPECT_EQ(janela->lstSecoes->item(1)->checkState(), Qt::Unchecked);
    janela->btnTodos->click();
    janela->lstSecoes->item(2)->setCheckState(Qt::Unchecked);
    janela->rbComLayout->setChecked(true);
    // Emptied first because the box starts with "0". Of "1x2" the letter is refused and the 2
    // still goes in, so the margin that reaches the sheet is 12.
    janela->edtMargem->clear();
    Digitar(janela->edtMargem, QStringLiteral("1x2"));
    EXPECT_EQ(janela->edtMargem->text(), QStringLiteral("12"));
    janela->chkSomenteAtivas->setChecked(true);

    // With KOLT_FICHA_JANELA set to a file name, the window is shown and its picture saved there;
    // otherwise this step is skipped.
    const QString tela = qEnvironmentVariable("KOLT_FICHA_JANELA");
    if (!tela.isEmpty()) {
        janela->show();
        janela->grab().save(tela);
    }

    QStringList textos;
    // Queued before the click on btnImprimir, which opens the preview and returns once it has
    // closed. The texts of the first page are copied while the preview is open; value(0) gives an
    // empty list if there are no pages.
    QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *visualizacao) {
        textos = janela->Ficha().Relatorio().TextosDasPaginas().value(0);
        visualizacao->reject();
    });
    janela->btnImprimir->click();
    // The preview was closed with reject, yet the print window must count as printed and accepted:
    // how the preview ends does not decide its result.
    EXPECT_TRUE(janela->Imprimiu);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    const QString texto = textos.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Ocorrências - Somente Ativas:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Notificado em mãos")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Lançamento cancelado")));
    // A tick field such as this one prints only in the screen layout, so it proves that the choice
    // of rbComLayout reached the sheet.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cadastro Ativo")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Observações:")));
    EXPECT_TRUE(janela->Ficha().ComLayout);
    EXPECT_EQ(janela->Ficha().MargemEsquerda, 12);
}

} // namespace

// SetUp creates the table and its records anew for each test on each server of this list, so no
// test may count on rows left by another.
INSTANTIATE_TEST_SUITE_P(Servidores, FichaRegistro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
