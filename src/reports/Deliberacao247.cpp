/*
 * Produces the annexes of a yearly report to the court, as PDF files and, for annexes II and VII,
 * fixed-width text files as well. GerarAnexos walks the marked annexes in a batch and makes a
 * fresh generator for each, from the year and the output folder. Gerar picks the annex method,
 * which queries the database and fills a TTabelaAnexo; Exportar then draws that table through
 * TRelAnexo247, which knows nothing of the queries. Annexes share no results, so one may fail
 * without harming the next; only a lost connection stops the run.
 */
#include "Deliberacao247.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "PaginaRelatorio.h"
#include "RelatorioBandas.h"
#include "Win1252.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <cmath>
#include <exception>

namespace Deliberacao247 {

namespace {

const QString SemArquivo;

// The blank field the court's files leave at the end of a TAB_RAF line.
constexpr int BrancosFinaisRaf = 150;

QString TextoData(const QVariant &valor)
{
    // A null or unreadable date gives an empty text, so the cell stays blank on paper and the
    // field is filled with blanks in the files.
    const QDate data = valor.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The date of a file field: dd/mm/yyyy with every "/" removed.
QString DataSemBarras(const QVariant &valor)
{
    // 15/03/2008 becomes 15032008, the 8 characters the date fields of both text files are wide.
    return TextoData(valor).remove(QLatin1Char('/'));
}

// "1" for a CPF (at most 11 characters), "2" for a CNPJ.
QString TipoDocumento(const QString &cpfCnpj)
{
    // Counts the characters as stored, so the number must come without dots and dashes: a CPF
    // written with them has 14 characters and would give "2". An empty number gives "1".
    return cpfCnpj.size() <= 11 ? QStringLiteral("1") : QStringLiteral("2");
}

// The page of an annex: the court's header (the three lines of the
// court's department, the annex title, the client and the year), the
// column titles on every page, the rows, the summary rows, and the footer
// with the deliberation, the court's address and who made it when.
class TRelAnexo247 : public TRelatorioBandas
{
public:
    // Keeps only a reference to the table, which must live until the PDF is written.
    explicit TRelAnexo247(const TTabelaAnexo &tabela)
        : TRelatorioBandas(QPageLayout::Landscape), FTabela(tabela)
    {
        ReportTitle = tabela.Titulo.join(QLatin1Char(' '));
    }

protected:
    // These three methods are the row cursor the band report steps through. A table without rows
    // is at its end from the start, so DesenharDetalhe may index Linhas with FLinha unchecked only
    // while FimDosRegistros is false.
    void PrimeiroRegistro() override { FLinha = 0; }
    bool FimDosRegistros() const override { return FLinha >= FTabela.Linhas.size(); }
    void ProximoRegistro() override { ++FLinha; }

    double AlturaCabecalhoPagina() const override
    {
        // Must add up to what DesenharCabecalhoPagina draws: three lines of 4.5, a gap of 2, the
        // title lines of 6, client and year at 5 each, the introduction lines of 5, and 3 for the
        // closing rule. Annex I, with two title lines and one introduction line, gives 13.5 + 2 +
        // 12 + 10 + 5 + 3 = 45.5. Change a height in one method and the other must follow.
        return 3 * 4.5 + 2 + FTabela.Titulo.size() * 6 + 2 * 5 + FTabela.Introducao.size() * 5 + 3;
    }

    void DesenharCabecalhoPagina(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        const QFont normal = FonteRelatorio(9);
        double y = area.top();
        for (const char *linha : {"Subsecretaria de Auditoria e Controle da", "Gestão e da Receita",
                                  "Coordenadoria de Controle da Receita"}) {
            pagina.Texto(QRectF(area.left(), y, area.width(), 4.5), QString::fromUtf8(linha), normal);
            y += 4.5;
        }
        y += 2;
        for (const QString &linha : FTabela.Titulo) {
            pagina.Texto(QRectF(area.left(), y, area.width(), 6), linha, FonteRelatorio(12, true), Qt::AlignCenter);
            y += 6;
        }
        pagina.Texto(QRectF(area.left(), y, area.width(), 5), QStringLiteral("1 - ") + Info.Cliente.ClienteExtenso, normal);
        y += 5;
        pagina.Texto(QRectF(area.left(), y, area.width(), 5),
                     QStringLiteral("2 - exercício de referência : ") + QString::number(FAnoReferencia), normal);
        y += 5;
        for (const QString &linha : FTabela.Introducao) {
            pagina.TextoFormatado(QRectF(area.left(), y, area.width(), 5), linha, normal, Qt::black,
                                  Qt::AlignLeft | Qt::AlignVCenter, false);
            y += 5;
        }
        // Falls inside the last 3 units of the reserved height, below the introduction lines.
        pagina.Linha(area.bottom() - 1, area.left(), area.right(), 0.3);
    }

    double AlturaTitulosColunas() const override { return FTabela.Colunas.isEmpty() ? 0 : 16; }

    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        // Titles wrap within their cells, which is why this band is 16 high while a detail row,
        // drawn without wrapping, takes 5.
        Celulas(pagina, area, Titulos(), FonteRelatorio(8, true), true);
        pagina.Linha(area.bottom() - 0.5, area.left(), area.right(), 0.2);
    }

    double AlturaDetalhe() const override { return 5; }

    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        Celulas(pagina, area, FTabela.Linhas.at(FLinha), FonteRelatorio(8), false);
    }

    // The extra 1 holds the rule drawn above the first summary row; DesenharSumario starts its
    // rows at that same offset.
    double AlturaSumario() const override { return FTabela.Sumario.size() * 5 + (FTabela.Sumario.isEmpty() ? 0 : 1); }

    void DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Linha(area.top() + 0.3, area.left(), area.right(), 0.2);
        double y = area.top() + 1;
        for (const QStringList &linha : FTabela.Sumario) {
            Celulas(pagina, QRectF(area.left(), y, area.width(), 5), linha, FonteRelatorio(8, true), false);
            y += 5;
        }
    }

    // 3 for the rule and its gap, then one line of 4.5 for each note of the annex plus two fixed
    // lines: who made it and when, and the deliberation with the address. With one note it is 3 +
    // 3 * 4.5 = 16.5.
    double AlturaRodapePagina() const override { return 3 + (2 + FTabela.Rodape.size()) * 4.5; }

    void DesenharRodapePagina(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        const QFont fonte = FonteRelatorio(8);
        pagina.Linha(area.top() + 1, area.left(), area.right(), 0.3);
        double y = area.top() + 3;
        for (const QString &linha : FTabela.Rodape) {
            pagina.Texto(QRectF(area.left(), y, area.width(), 4.5), linha, fonte);
            y += 4.5;
        }
        // The author, the registration and the date share one line in equal thirds, the date
        // against the right margin.
        const double terco = area.width() / 3;
        pagina.Texto(QRectF(area.left(), y, terco, 4.5), FTabela.RotuloAutor + Info.Usuario, fonte);
        pagina.Texto(QRectF(area.left() + terco, y, terco, 4.5),
                     FTabela.RotuloMatricula + QString::number(Info.Usuario_Chapa), fonte);
        pagina.Texto(QRectF(area.left() + 2 * terco, y, terco, 4.5),
                     FTabela.RotuloData + FTabela.Data.toString(QStringLiteral("dd/MM/yyyy")), fonte,
                     Qt::AlignRight | Qt::AlignVCenter);
        y += 4.5;
        pagina.Texto(QRectF(area.left(), y, area.width() / 2, 4.5), QStringLiteral("Deliberação nº 247/08"), fonte);
        pagina.Texto(QRectF(area.left() + area.width() / 2, y, area.width() / 2, 4.5),
                     QStringLiteral("www.tce.rj.gov.br"), fonte, Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    QStringList Titulos() const
    {
        QStringList titulos;
        for (const TColunaAnexo &coluna : FTabela.Colunas)
            titulos.append(coluna.Titulo);
        return titulos;
    }

    void Celulas(TPaginaRelatorio &pagina, const QRectF &area, const QStringList &textos, const QFont &fonte,
                 bool quebrar)
    {
        double x = area.left();
        // Texts pair with columns by position and the loop stops at the shorter list, so a row may
        // leave out its last cells but needs an empty text to skip one in the middle. Widths are
        // laid side by side without a check against the right edge of the area.
        for (int i = 0; i < FTabela.Colunas.size() && i < textos.size(); ++i) {
            const TColunaAnexo &coluna = FTabela.Colunas.at(i);
            // Half a unit is kept free on every side, so neighbouring texts do not touch.
            pagina.TextoCelula(QRectF(x + 0.5, area.top() + 0.5, coluna.Largura - 1, area.height() - 1), textos.at(i),
                               fonte, Qt::black, coluna.Alinhamento, quebrar);
            x += coluna.Largura;
        }
    }

public:
    // Printed in the header of each page, so it must be set before SalvarPDF is called.
    int FAnoReferencia = 0;

private:
    const TTabelaAnexo &FTabela;
    int FLinha = 0;
};

QList<TColunaAnexo> Colunas(std::initializer_list<std::pair<const char *, double>> colunas,
                            const QList<int> &aDireita = {})
{
    QList<TColunaAnexo> lista;
    for (const auto &[titulo, largura] : colunas) {
        TColunaAnexo coluna;
        coluna.Titulo = QString::fromUtf8(titulo);
        coluna.Largura = largura;
        // Positions count from 0, and the list size before the append is the position of the
        // column being built. With {1}, as in annex III, the second column is the one aligned
        // right.
        if (aDireita.contains(lista.size()))
            coluna.Alinhamento = Qt::AlignRight;
        lista.append(coluna);
    }
    return lista;
}

} // namespace

// ---- Small rules

QDateTime InicioAno(int ano)
{
    // With FimAno this gives the inclusive bounds for "between" in the queries. The time of
    // 23:59:59 in FimAno keeps what was recorded during the day of 31 December, which a bare date
    // would cut off at midnight.
    return QDateTime(QDate(ano, 1, 1), QTime(0, 0, 0));
}

QDateTime FimAno(int ano)
{
    return QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59));
}

const QStringList &ItensAnexos()
{
    // The order is fixed: position i is annex i + 1, the number GerarAnexos hands to Gerar. The
    // texts also name the annexes in the progress, the final message and the log.
    static const QStringList itens = {
        QStringLiteral("I : Cadastro Mobiliário (ou Comercial) do Município "),
        QStringLiteral("II : Relação dos Prestadores de Serviço com Fiscalização concluída no exercício "),
        QStringLiteral("III : Arrecadação dos Maiores Contribuintes/Responsáveis de ISSQN"),
        QStringLiteral("IV : Cadastro Imobiliário do Município"),
        QStringLiteral("V : Arrecadação dos Maiores Contribuintes de IPTU "),
        QStringLiteral("VI : Arrecadação do ITBI"),
        QStringLiteral("VII : Relação dos Autos de Infração e/ou Notas ou Notificações de Lançamentos lavrados no "
                       "exercício"),
        QStringLiteral("VIII: Inscrição e arrecadação da Dívida Ativa"),
        QStringLiteral("IX : Benefícios Tributários em vigor em 31 de dezembro"),
        QStringLiteral("X : Cadastro dos Responsáveis"),
        QStringLiteral("XI : Cadastro dos Fiscais de Rendas"),
    };
    return itens;
}

QString AjustaString(const QString &texto, int tamanho, bool brancoEsquerda)
{
    // A text too long loses its end in both modes, so a field never grows beyond its width: with
    // width 4, "12345" gives "1234". Shorter texts are filled with blanks, "42" becoming two
    // blanks and 42 with brancoEsquerda, or 42 and two blanks without it.
    if (texto.size() >= tamanho)
        return texto.left(tamanho);
    return brancoEsquerda ? texto.rightJustified(tamanho, QLatin1Char(' '))
                          : texto.leftJustified(tamanho, QLatin1Char(' '));
}

// Condenses all the notices of an inspection into one code. The tests run from the strictest to
// the loosest and the first that holds wins, so their order is part of the rule. The flags gather
// over the whole list: a closed notice with a number and an open one with Intimacao 0 and no
// number give "AINL" together, though neither would alone.
QString ResultadoFiscalizacao(const QList<TNotificacaoFiscalizacao> &notificacoes)
{
    int encerradas = 0;
    int naoAtendidas = 0;
    bool intimacao = false;
    bool lancamento = false;
    bool numeroAuto = false;
    for (const TNotificacaoFiscalizacao &n : notificacoes) {
        // A notice with status 2 adds nothing to intimacao or lancamento, yet its number still
        // counts in numeroAuto below.
        if (n.Status == 2) {
            ++encerradas;
        } else {
            intimacao = intimacao || n.Intimacao == 1;
            lancamento = lancamento || n.Intimacao == 0;
        }
        numeroAuto = numeroAuto || n.TemNumeroAuto;
        if (n.Atendido == 0 && n.Status == 1)
            ++naoAtendidas;
    }
    const int total = notificacoes.size();
    // An inspection without notices ends here too, since 0 equals 0, and gets "C".
    if (encerradas == total)
        return QStringLiteral("C");
    if (naoAtendidas == total)
        return QStringLiteral("NC");
    if (lancamento && numeroAuto)
        return QStringLiteral("AINL");
    if (intimacao && numeroAuto)
        return QStringLiteral("AI");
    if ((intimacao || lancamento) && !numeroAuto)
        return QStringLiteral("NL");
    // Reached when no open notice has Intimacao 0 or 1, for instance when the field is null and
    // was read as -1.
    return QStringLiteral("OS");
}

QString SituacaoCarne(int status)
{
    // Indexed by the status itself: 8 gives "DA" and 10 gives "PG". The bound of 12 below must
    // move with the table, or a new status would read past its end or stay blank.
    static const char *const situacoes[] = {"PR", "PR", "PR", "PR", "PR", "PR", "CC",
                                            "CC", "DA", "CC", "PG", "EJ", "CA"};
    if (status < 0 || status > 12)
        return QString();
    return QString::fromLatin1(situacoes[status]);
}

QString ValorInfracao(double valor)
{
    // Writes 16 characters, in whole units: 1234.56 gives 0000000000001235, and -50 gives
    // -000000000000050, where the sign takes the place of one digit. The value is not cut, so a
    // number of more than 16 digits would shift the fields after it.
    const long long inteiro = std::llround(RoundDec(valor, 0));
    if (inteiro < 0)
        return QLatin1Char('-') + QString::number(-inteiro).rightJustified(15, QLatin1Char('0'));
    return QString::number(inteiro).rightJustified(16, QLatin1Char('0'));
}

// ---- The generator

TRelDeliberacao247::TRelDeliberacao247(int competencia, const QString &caminhoArquivo)
    : FCompetencia(competencia), FCaminho(caminhoArquivo)
{
}

// A failure in any step leaves as an exception for GerarAnexos to record. The two annexes with a
// text file run their query a second time for it, after the PDF is written.
void TRelDeliberacao247::Gerar(int anexo)
{
    switch (anexo) {
    case 1: Exportar(AnexoI()); break;
    case 2:
        Exportar(AnexoII());
        GravarTexto(QStringLiteral("TAB_RAF.txt"), TabRaf());
        break;
    case 3: Exportar(AnexoIII()); break;
    case 4: Exportar(AnexoIV()); break;
    case 5: Exportar(AnexoV()); break;
    case 6: Exportar(AnexoVI()); break;
    case 7:
        Exportar(AnexoVII());
        GravarTexto(QStringLiteral("TAB_INFRACAO.txt"), TabInfracao());
        break;
    case 8: Exportar(AnexoVIII()); break;
    case 11: Exportar(AnexoXI()); break;
    default: break; // IX and X have no content
    }
}

QString TRelDeliberacao247::Arquivo(const QString &nome) const
{
    return QDir(FCaminho).filePath(nome);
}

void TRelDeliberacao247::Exportar(const TTabelaAnexo &tabela) const
{
    // The report refers to the table it is given, which the caller's temporary keeps alive until
    // this method returns.
    TRelAnexo247 relatorio(tabela);
    relatorio.FAnoReferencia = FCompetencia;
    relatorio.SalvarPDF(Arquivo(tabela.Arquivo));
}

void TRelDeliberacao247::GravarTexto(const QString &nome, const QString &conteudo) const
{
    // Windows-1252 stores each character in one byte, so a field of 100 characters is also 100
    // bytes wide even with accented names. An encoding such as UTF-8 would break the fixed
    // columns.
    GravarArquivoInteiro(Arquivo(nome), ParaWin1252(conteudo));
}

TTabelaAnexo TRelDeliberacao247::NovaTabela(int anexo, const QString &arquivo, const QStringList &titulo) const
{
    // The footer's numbered labels and the date each annex prints.
    struct TRotulos { int Autor; bool DataServidor; };
    // Each annex numbers its footer after its own items: annex VI starts at 8 and prints 8, 9 and
    // 10 for author, registration and date, following its note 7. The flag chooses the database
    // server's date over the workstation's.
    static const QMap<int, TRotulos> rotulos = {
        {1, {12, true}}, {2, {9, true}}, {3, {5, false}}, {4, {4, false}}, {5, {5, false}},
        {6, {8, false}}, {7, {13, false}}, {8, {10, true}}, {11, {13, false}},
    };
    // An annex not in the map gets a zeroed entry, hence the labels 0, 1 and 2, so a new annex
    // needs its line above.
    const TRotulos r = rotulos.value(anexo);
    TTabelaAnexo tabela;
    tabela.Anexo = anexo;
    tabela.Arquivo = arquivo;
    tabela.Titulo = titulo;
    tabela.RotuloAutor = QString::number(r.Autor) + QStringLiteral(" - elaborado por:");
    tabela.RotuloMatricula = QString::number(r.Autor + 1) + QStringLiteral(" - matrícula: ");
    tabela.RotuloData = QString::number(r.Autor + 2) + QStringLiteral(" - Data: ");
    tabela.Data = r.DataServidor ? ServerNow().date() : QDate::currentDate();
    return tabela;
}

QString TRelDeliberacao247::CodigoTribunal() const
{
    const QVariant codigo = ValorUnicoSQL(AliasPadrao,
                                          QStringLiteral("select CODIGO_TJRJ from UVE_MUNICIPIOS "
                                                         "where CODIGO_MUNICIPIO = :IBGE"),
                                          {{QStringLiteral("IBGE"), QVariant(Info.Cliente.Codigo_IBGE)}});
    // A municipality not found, or without a code, gives an empty text, which the text files turn
    // into four blanks.
    return codigo.isNull() ? QString() : codigo.toString();
}

// The revenue of the year posted on the accounts (the codes are the
// program's own constants), with or without the debt-register mark.
double TRelDeliberacao247::Receita(const QStringList &contas, bool dividaAtiva) const
{
    // The accounts go into the statement as quoted literals because the list varies in length. It
    // must hold at least one account, since an empty "in ()" is not valid SQL.
    QStringList literais;
    for (const QString &conta : contas)
        literais.append(TextoLiteralSQL(conta));
    // The mark is only a change of operator: "= 0" for ordinary revenue, "<> 0" for the debt
    // register. Both placeholders are filled by a single arg call, so the account texts are not
    // searched again for placeholders.
    const QString sql =
        QStringLiteral("select sum(a.VL_MOVIMENTO) from LUV_CAIXA_MOVIMENTO a "
                       "join LUV_FICHA a1 on a1.ID_FICHA = a.ID_FICHA "
                       "join LUV_PLANO_CONTA a2 on a2.ID_PLANO_CONTA = a1.ID_PLANO_CONTA "
                       "where a.ID_TP_CAIXA_MOVIMENTO = 1 and a.DT_MOVIMENTO between :INICIO and :FIM "
                       "and a.CP_ANO = :ANO and a.ID_ST_LANCAMENTO_CAIXA = 1 and a1.ID_TP_NATUREZA = 1 "
                       "and a2.ID_TP_NATUREZA = 1 and a2.ID_TP_DIVIDA_ATIVA %1 0 and a2.CD_PLANO_CONTA in (%2)")
            .arg(dividaAtiva ? QStringLiteral("<>") : QStringLiteral("="), literais.join(QStringLiteral(", ")));
    const QVariant soma = ValorUnicoSQL(AliasPadrao, sql,
                                        {{QStringLiteral("INICIO"), InicioAno(FCompetencia)},
                                         {QStringLiteral("FIM"), FimAno(FCompetencia)},
                                         {QStringLiteral("ANO"), FCompetencia}});
    // With no movement the sum is null, which converts to 0.
    return RoundDec(soma.toDouble(), 2);
}

// ---- Annex I: the business register

TTabelaAnexo TRelDeliberacao247::AnexoI() const
{
    // Reads every business once and adds it to each row and column whose conditions it meets.
    // Columns 6 and 8 are not counted but added up when the rows are printed.
    TTabelaAnexo tabela = NovaTabela(1, QStringLiteral("AnexoI.pdf"),
                                     {QStringLiteral("ANEXO I : Cadastro Mobiliário (ou Comercial)"),
                                      QStringLiteral("do Município ")});
    // The widths add up to 277, as they do in annexes II and VII. Celulas places cells by width
    // alone, so a column made wider needs another made narrower.
    tabela.Colunas = Colunas({{"3 - situação cadastral :", 85},
                              {"4.1 - tributadas pelo movimento econômico", 32},
                              {"4.2 -  tributadas por valores fixos", 32},
                              {"5 - pessoas físicas prestadoras de serviços", 32},
                              {"6 - total de prestadores de serviços (4+5)", 32},
                              {"7 -  estabelecimentos comerciais", 32},
                              {"8 - total geral do Cadastro Mobiliário (6+7)", 32}},
                             {1, 2, 3, 4, 5, 6});
    tabela.Introducao = {QStringLiteral("4 - pessoas jurídicas prestadoras de serviços: colunas 4.1 e 4.2")};

    // Each business once, with what the rows and columns ask of it; the
    // service activity of the year decides S.
    TConsulta consulta(AliasPadrao);
    // The left join keeps a business whose person is not found; it is then neither a company nor
    // an individual and can count only through column 7. A missing registration date is read as
    // registered.
    consulta.Preparar(QStringLiteral(
        "select m.M005, m.M043, m.M047, m.M056, m.M040, m.M041, "
        "case when m.DATA_INSCR is null or m.DATA_INSCR <= :FIM then 1 else 0 end as INSCRITA, "
        "p.ID_PESSOA_JURIDICA, p.ID_PESSOA_FISICA, "
        "(select count(1) from DRYX_MOB_ATIVIDADE ma "
        " left join PONF_SUB_ATIVIDADES atv on atv.S000 = ma.A000 and atv.COMPETENCIA = :COMPETENCIA "
        " where ma.REFERENCIAL_MOB = m.REFERENCIAL and atv.ID_SERVICO_ALIQUOTA is not null) as SERVICOS "
        "from DRYX_MOBILIARIO m left join ROJ_PESSOA p on p.ID_PESSOA = m.M001"));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    // The competence is the year followed by two zeros: 2024 becomes 202400.
    consulta.Vincular(QStringLiteral("COMPETENCIA"), QString::number(FCompetencia) + QStringLiteral("00"));
    consulta.Executar();

    // The letters index the rows of contagem and the descriptions further down, so all three must
    // keep the same order.
    enum { A, B, C, D, E };
    // Per row: 4.1, 4.2, 5, 7.
    int contagem[5][4] = {};
    while (consulta.Proximo()) {
        const QString ativa = consulta.Valor(0).toString();
        const bool provisoria = !consulta.Valor(1).isNull();
        const QString simples = consulta.Valor(2).toString();
        const QVariant regime = consulta.Valor(3);
        const QVariant tipo = consulta.Valor(4);
        const QVariant forma = consulta.Valor(5);
        const bool inscrita = consulta.Valor(6).toInt() == 1;
        const bool juridica = !consulta.Valor(7).isNull();
        const bool fisica = !consulta.Valor(8).isNull();
        const bool servicos = consulta.Valor(9).toInt() > 0;

        // Any of these four codes puts a business in the Simples regime, even when the field read
        // into simples says "N" or is blank.
        const auto regimeSimples = [](int r) { return r == 1 || r == 5 || r == 6 || r == 7; };
        const bool naoOptante = simples.isEmpty() || simples == QLatin1String("N");
        // A missing regime means outside Simples here, for rows A and B, but inside it for row C
        // just below. An active business with "N" and no regime therefore adds its 4.2 and 7
        // counts to row A and not to row C.
        const bool foraSimples = regime.isNull() || !regimeSimples(regime.toInt());
        // Row C's fixed values and trade count only the businesses outside
        // every Simples regime, a missing regime read as 1.
        const bool foraSimplesC = naoOptante && !regimeSimples(regime.isNull() ? 1 : regime.toInt());
        // Type 3 belongs to column 5, so it is kept out of 4.1 and 4.2, and so is a business
        // without a type.
        const bool tipoNaoAutonomo = !tipo.isNull() && tipo.toInt() != 3;

        // Columns 4.1 and 4.2 differ only in the form of taxation, 1 or 3, so no business falls in
        // both. Any other form, or none, leaves a company out of the two.
        const bool col41 = !forma.isNull() && forma.toInt() == 1 && juridica && servicos && tipoNaoAutonomo;
        const bool col42 = !forma.isNull() && forma.toInt() == 3 && juridica && servicos && tipoNaoAutonomo;
        const bool col5 = fisica && (servicos || (!tipo.isNull() && tipo.toInt() == 3));
        const bool col7 = !servicos;

        // A value in M043 makes a business provisional and removes it from every row but D,
        // whatever its active mark says.
        const bool ativaNoAno = ativa == QLatin1String("S") && !provisoria && inscrita;
        // Adds each true condition as 1. The two switches close columns 4.2 and 7 for rows that
        // must not fill them, as row B does with both; 4.1 and 5 count whenever they hold.
        const auto contar = [&](int linha, bool fixos, bool comercio) {
            contagem[linha][0] += col41;
            contagem[linha][1] += col42 && fixos;
            contagem[linha][2] += col5;
            contagem[linha][3] += col7 && comercio;
        };
        if (ativaNoAno && naoOptante && foraSimples)
            contar(A, true, true);
        if (ativaNoAno && (simples == QLatin1String("S") || !foraSimples))
            contar(B, false, false);
        // Row C is counted on its own in the same pass, not added up from rows A and B.
        if (ativaNoAno)
            contar(C, foraSimplesC, foraSimplesC);
        if (provisoria)
            contar(D, true, true);
        if (ativa == QLatin1String("N") && !provisoria && inscrita)
            contar(E, true, true);
    }

    static const char *const descricoes[] = {
        "a - ativas - tributação normal",
        "b - ativas - enquadradas no Simples Nacional (LC 123/06)",
        "c - subtotal das ativas (a+b)",
        "d - situações provisórias (paralisadas, suspensas e em processo de baixa)",
        "e - canceladas / inativas",
    };
    // Column 6 is 4.1 + 4.2 + 5, and column 8 adds column 7: counts of 10, 4, 6 and 20 print
    // totals of 20 and 40. Row B leaves 4.2 and 7 blank instead of showing zeros that were never
    // counted.
    for (int linha = A; linha <= E; ++linha) {
        const int *c = contagem[linha];
        const int total6 = c[0] + c[1] + c[2];
        const int total8 = total6 + c[3];
        const bool semFixos = linha == B;
        const bool semPJ = linha == D;
        tabela.Linhas.append({QString::fromUtf8(descricoes[linha]), semPJ ? QString() : QString::number(c[0]),
                              semFixos || semPJ ? QString() : QString::number(c[1]), QString::number(c[2]),
                              QString::number(total6), semFixos ? QString() : QString::number(c[3]),
                              QString::number(total8)});
    }
    return tabela;
}

// ---- Annexes II and VII: inspections and infraction notices

struct TRelDeliberacao247::TLinhaFiscalizacao
{
    // One row stands for one activity of one inspection, so the same number may repeat on several
    // rows; it is also the key under which the result is looked up.
    int Fiscalizacao = 0;
    QString Atividade, DescricaoAtividade, Inscricao, CpfCnpj, Nome, Processo, Ano, Fiscal, CpfFiscal;
    // Kept as variants so that a date missing in the database stays missing and prints blank.
    QVariant Inicio, Termino;
    QString Resultado;
};

// The joins from an inspection to its inspector, the business, its
// activities and its person, as annexes II and VII read them.
static const char *const JuncoesFiscalizacao =
    "left join PONF_FISCAL fi on fi.ID_FISCAL = f.ID_FISCAL "
    "left join HUL_CADASTRO_FUNCIONARIOS fu on fu.C000 = fi.ID_FUNCIONARIO "
    "left join DRYX_MOBILIARIO m on m.REFERENCIAL = f.ID_MOBILIARIO "
    "left join DRYX_MOB_ATIVIDADE ma on ma.REFERENCIAL_MOB = m.REFERENCIAL "
    "left join PONF_SUB_ATIVIDADES atv on atv.S000 = ma.A000 "
    "left join ROJ_PESSOA pe on pe.ID_PESSOA = m.M001 "
    "left join ROJ_PESSOA_FISICA pf on pf.ID_PESSOA_FISICA = pe.ID_PESSOA_FISICA "
    "left join ROJ_PESSOA_JURIDICA pj on pj.ID_PESSOA_JURIDICA = pe.ID_PESSOA_JURIDICA ";

QList<TRelDeliberacao247::TLinhaFiscalizacao> TRelDeliberacao247::LerFiscalizacoes() const
{
    // Serves both the PDF of annex II and TAB_RAF, so the two list the same rows in the same
    // order. The join to the activities gives one row per activity of the business, and "distinct"
    // removes exact repeats. A person with neither CPF nor CNPJ drops out, because a comparison
    // with null is not true.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select distinct f.ID_FISCALIZACAO, atv.S000, atv.S002, m.M000, pe.ID_PESSOA, "
        "coalesce(pf.CPF, pj.CNPJ) as CPF_CNPJ, pe.NOME_RAZAO, f.NR_PROCESSO, f.ANO_PROCESSO, "
        "coalesce(fu.C001, fi.NOME) as FISCAL, fu.C031, f.DT_INICIO, f.DT_TERMINO "
        "from PONF_FISCALIZACAO f "
        "left join PONF_FISCALIZACAO_ST st on st.ID_ST_FISCALIZACAO = f.ST_FISCALIZACAO ")
                      + QString::fromLatin1(JuncoesFiscalizacao)
                      + QStringLiteral("where f.DT_TERMINO_FIS between :INICIO and :FIM and f.ST_FISCALIZACAO = 1 "
                                       "and coalesce(pf.CPF, pj.CNPJ) <> '' "
                                       "order by f.ID_FISCALIZACAO, atv.S000"));
    consulta.Vincular(QStringLiteral("INICIO"), InicioAno(FCompetencia));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    consulta.Executar();
    QList<TLinhaFiscalizacao> linhas;
    QHash<int, QString> resultados;
    while (consulta.Proximo()) {
        TLinhaFiscalizacao l;
        l.Fiscalizacao = consulta.Valor(0).toInt();
        l.Atividade = consulta.Valor(1).toString();
        l.DescricaoAtividade = consulta.Valor(2).toString();
        // A business without a municipal number is listed under the identifier of its person.
        l.Inscricao = consulta.Valor(3).isNull() ? consulta.Valor(4).toString() : consulta.Valor(3).toString();
        l.CpfCnpj = consulta.Valor(5).toString();
        l.Nome = consulta.Valor(6).toString();
        l.Processo = consulta.Valor(7).toString().trimmed();
        l.Ano = consulta.Valor(8).toString().trimmed();
        l.Fiscal = consulta.Valor(9).toString();
        l.CpfFiscal = consulta.Valor(10).toString();
        l.Inicio = consulta.Valor(11);
        l.Termino = consulta.Valor(12);
        linhas.append(l);
    }
    // The results are looked up after the main query has been read through, once per inspection:
    // one with three activities runs ResultadoDaFiscalizacao once and copies the code to its three
    // rows.
    for (TLinhaFiscalizacao &l : linhas) {
        if (!resultados.contains(l.Fiscalizacao))
            resultados.insert(l.Fiscalizacao, ResultadoDaFiscalizacao(l.Fiscalizacao));
        l.Resultado = resultados.value(l.Fiscalizacao);
    }
    return linhas;
}

QString TRelDeliberacao247::ResultadoDaFiscalizacao(int fiscalizacao) const
{
    // The left join keeps notices that led to no infraction notice, with a null number. A notice
    // with two infraction notices comes back as two rows, each weighed as a notice by
    // ResultadoFiscalizacao.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select n.ST_NOTIFICACAO, n.INTIMACAO, n.ATENDIDO, ai.NR_AUTO_INFRACAO "
                                     "from PONF_NOTIFICACAO n "
                                     "left join PONF_AUTO_INFRACAO ai on ai.ID_NOTIFICACAO = n.ID_NOTIFICACAO "
                                     "where n.ID_FISCALIZACAO = :FISCALIZACAO"));
    consulta.Vincular(QStringLiteral("FISCALIZACAO"), fiscalizacao);
    consulta.Executar();
    QList<TNotificacaoFiscalizacao> notificacoes;
    while (consulta.Proximo()) {
        TNotificacaoFiscalizacao n;
        n.Status = consulta.Valor(0).toInt();
        // Null becomes -1 because toInt would turn it into 0, and 0 has a meaning of its own in
        // both fields: it would count as lancamento here and as not attended in the next line.
        n.Intimacao = consulta.Valor(1).isNull() ? -1 : consulta.Valor(1).toInt();
        n.Atendido = consulta.Valor(2).isNull() ? -1 : consulta.Valor(2).toInt();
        // A number made only of blanks counts as no number.
        n.TemNumeroAuto = !consulta.Valor(3).toString().trimmed().isEmpty();
        notificacoes.append(n);
    }
    return ResultadoFiscalizacao(notificacoes);
}

TTabelaAnexo TRelDeliberacao247::AnexoII() const
{
    TTabelaAnexo tabela = NovaTabela(
        2, QStringLiteral("AnexoII.pdf"),
        {QStringLiteral("ANEXO II : Relação dos Prestadores de Serviço com Fiscalização concluída no exercício ")});
    tabela.Colunas = Colunas({{"3 - Código Atividade Econômica", 50},
                              {"4 - inscrição municipal do contribuinte", 28},
                              {"5 - CNPJ/CPF do contribuinte", 30},
                              {"6 - natureza/nºdo documento que formaliza o início da ação fiscal ", 40},
                              {"7 - fiscal responsável", 55},
                              {"8 - data do início da fiscalização", 25},
                              {"9 - data do término da fiscalização", 25},
                              {"10 - resultado da ação fiscal", 24}});
    tabela.Rodape = {QStringLiteral("11 - observações:")};
    // The cells follow the eight columns above by position; the activity's code and description
    // share the first.
    for (const TLinhaFiscalizacao &l : LerFiscalizacoes())
        tabela.Linhas.append({l.Atividade + QStringLiteral(" - ") + l.DescricaoAtividade, l.Inscricao, l.CpfCnpj,
                              l.Processo + QLatin1Char('/') + l.Ano, l.Fiscal, TextoData(l.Inicio),
                              TextoData(l.Termino), l.Resultado});
    return tabela;
}

QString TRelDeliberacao247::TabRaf() const
{
    // Each line is built from fields of fixed width: 252 characters of data, 150 blanks and the
    // line end. The municipality and year are the same on every line and are prepared once before
    // the loop.
    const QString municipio = AjustaString(CodigoTribunal(), 4, true);
    const QString ano = AjustaString(QString::number(FCompetencia), 4, true);
    QString texto;
    for (const TLinhaFiscalizacao &l : LerFiscalizacoes()) {
        // The process number feeds two fields. The first skips its first four characters and takes
        // five; the second takes the first four of number, slash and year. 202300123 of 2023 gives
        // 00123 and 2023. A number of four characters or fewer leaves the first field blank.
        texto += municipio + AjustaString(l.Processo.mid(4, 10), 5, true) + ano
                 + AjustaString(l.Processo + QLatin1Char('/') + l.Ano, 4, false) + AjustaString(l.CpfCnpj, 14, false)
                 + AjustaString(l.Nome, 100, false) + AjustaString(TipoDocumento(l.CpfCnpj), 1, true)
                 + AjustaString(l.Inscricao, 15, false) + AjustaString(l.Atividade, 9, false)
                 + AjustaString(l.CpfFiscal, 11, false) + AjustaString(l.Fiscal, 65, false)
                 + AjustaString(DataSemBarras(l.Inicio), 8, false) + AjustaString(DataSemBarras(l.Termino), 8, false)
                 + AjustaString(l.Resultado, 4, false) + QString(BrancosFinaisRaf, QLatin1Char(' '))
                 + QStringLiteral("\r\n");
    }
    return texto;
}

struct TRelDeliberacao247::TLinhaInfracao
{
    // Numero holds the infraction notice's number or, failing that, the notification's, and
    // Complemento tells which of the two it is.
    QString Orgao, Numero, Complemento, Inscricao, CpfCnpj, Nome, Fundamento, Tributo, Fiscal, CpfFiscal,
        Situacao, Atividade;
    QVariant Data;
    double Valor = 0;
    // Keeps the null that Valor turns into 0: the PDF leaves the cell blank, while the text file
    // needs a number and writes zeros.
    QVariant ValorImpresso;
};

QList<TRelDeliberacao247::TLinhaInfracao> TRelDeliberacao247::LerInfracoes() const
{
    // The legal basis is a memo, read by its record apart from the
    // distinct rows.
    TConsulta consulta(AliasPadrao);
    // Feeds both annex VII and TAB_INFRACAO. A notification appears once per infraction notice and
    // activity, and stays in the list without an infraction notice because that join is a left
    // one. The rows are chosen by the notification's own year.
    consulta.Preparar(QStringLiteral(
        "select distinct org.DESCRICAO, n.NR_NOTIFICACAO, ai.NR_AUTO_INFRACAO, n.DT_NOTIFICACAO, m.M000, "
        "pe.ID_PESSOA, coalesce(pf.CPF, pj.CNPJ) as CPF_CNPJ, pe.NOME_RAZAO, ai.VL_AUTO_INFRACAO, "
        "ai.ID_AUTO_INFRACAO, f.MODULO_ORIGEM, coalesce(fu.C001, fi.NOME) as FISCAL, fu.C031, ai.ID_CARNE, "
        "atv.S000 "
        "from PONF_NOTIFICACAO n "
        "left join PONF_AUTO_INFRACAO ai on ai.ID_NOTIFICACAO = n.ID_NOTIFICACAO "
        "left join PONF_FISCALIZACAO f on f.ID_FISCALIZACAO = n.ID_FISCALIZACAO ")
                      + QString::fromLatin1(JuncoesFiscalizacao)
                      + QStringLiteral("left join HUL_ORGANOGRAMA org on org.CODIGO = fu.C017 "
                                       "where n.ANO_NOTIFICACAO = :ANO "
                                       "order by n.NR_NOTIFICACAO, ai.NR_AUTO_INFRACAO, n.DT_NOTIFICACAO, atv.S000"));
    consulta.Vincular(QStringLiteral("ANO"), FCompetencia);
    consulta.Executar();
    QList<TLinhaInfracao> linhas;
    // These run parallel to linhas: each pass of the loop appends one entry to all three, so index
    // i means the same record. An append skipped in one of them would give rows the legal basis or
    // situation of another.
    QList<int> autos, carnes;
    while (consulta.Proximo()) {
        TLinhaInfracao l;
        l.Orgao = consulta.Valor(0).toString();
        const QVariant numeroAuto = consulta.Valor(2);
        // Null and non-numeric texts convert to 0, so such rows carry the notification's number
        // and "NL" instead of "AI".
        const bool comAuto = numeroAuto.toLongLong() > 0;
        l.Numero = comAuto ? numeroAuto.toString() : consulta.Valor(1).toString();
        l.Complemento = comAuto ? QStringLiteral("AI") : QStringLiteral("NL");
        l.Data = consulta.Valor(3);
        l.Inscricao = consulta.Valor(4).isNull() ? consulta.Valor(5).toString() : consulta.Valor(4).toString();
        l.CpfCnpj = consulta.Valor(6).toString();
        l.Nome = consulta.Valor(7).toString();
        l.ValorImpresso = consulta.Valor(8);
        l.Valor = consulta.Valor(8).toDouble();
        autos.append(consulta.Valor(9).toInt());
        const QString modulo = consulta.Valor(10).toString().trimmed();
        // Only the module PONF is translated to the name of the tax; any other module prints as
        // stored.
        l.Tributo = modulo == QLatin1String("PONF") ? QStringLiteral("ISSQN") : modulo;
        l.Fiscal = consulta.Valor(11).toString();
        l.CpfFiscal = consulta.Valor(12).toString();
        carnes.append(consulta.Valor(13).toInt());
        l.Atividade = consulta.Valor(14).toString();
        linhas.append(l);
    }
    TConsulta memo(AliasPadrao);
    TConsulta carne(AliasPadrao);
    // Runs after the main query has been read through. A missing identifier was read as 0 and is
    // skipped, which leaves the legal basis or the situation empty.
    for (int i = 0; i < linhas.size(); ++i) {
        if (autos.at(i) > 0) {
            memo.Preparar(QStringLiteral("select DS_CARACTERIZACAO from PONF_AUTO_INFRACAO "
                                         "where ID_AUTO_INFRACAO = :AUTO"));
            memo.Vincular(QStringLiteral("AUTO"), autos.at(i));
            linhas[i].Fundamento = memo.ValorUnico().toString();
        }
        if (carnes.at(i) > 0) {
            carne.Preparar(QStringLiteral("select STATUS from PONF_CARNES where REFERENCIAL = :CARNE"));
            carne.Vincular(QStringLiteral("CARNE"), carnes.at(i));
            const QVariant status = carne.ValorUnico();
            // Without this test a null status would convert to 0 and print as "PR".
            if (!status.isNull())
                linhas[i].Situacao = SituacaoCarne(status.toInt());
        }
    }
    return linhas;
}

TTabelaAnexo TRelDeliberacao247::AnexoVII() const
{
    TTabelaAnexo tabela = NovaTabela(7, QStringLiteral("AnexoVII.pdf"),
                                     {QStringLiteral("ANEXO VII : Relação dos Autos de Infração e/ou Notas ou "
                                                     "Notificações de Lançamentos lavrados no exercício")});
    // The list {5} aligns the sixth column, the value, to the right.
    tabela.Colunas = Colunas({{"3 - órgão autuante", 40},
                              {"4 - nº do auto de infração/nota ou notificação de lançamento", 26},
                              {"5 - data da lavratura", 18},
                              {"6 - nº de inscrição municipal do contribuinte", 24},
                              {"7 - CNPJ/CPF do Contribuinte", 26},
                              {"8 - valor em R$ ", 22},
                              {"9 - fundamentação legal", 38},
                              {"10 - tributo(s) envolvido(s)", 18},
                              {"11 - fiscal responsável", 45},
                              {"12 - situação em 31/12", 20}},
                             {5});
    // The legal basis is free text, so simplified turns its line breaks and runs of spaces into
    // single spaces to suit a row drawn without wrapping.
    for (const TLinhaInfracao &l : LerInfracoes())
        tabela.Linhas.append({l.Orgao, l.Numero, TextoData(l.Data), l.Inscricao, l.CpfCnpj,
                              l.ValorImpresso.isNull() ? QString() : ValorEmTexto(l.Valor),
                              l.Fundamento.simplified(), l.Tributo, l.Fiscal, l.Situacao});
    return tabela;
}

QString TRelDeliberacao247::TabInfracao() const
{
    // The fields add up to 298 characters before the line end, the value taking 16 of them. Moving
    // or resizing one shifts all that follow, and only the value comes already padded, from
    // ValorInfracao.
    const QString municipio = AjustaString(CodigoTribunal(), 4, true);
    const QString ano = AjustaString(QString::number(FCompetencia), 4, true);
    QString texto;
    for (const TLinhaInfracao &l : LerInfracoes()) {
        texto += municipio + ano + AjustaString(l.Numero, 12, true) + AjustaString(l.Complemento, 2, false)
                 + AjustaString(DataSemBarras(l.Data), 8, false) + AjustaString(l.CpfCnpj, 14, false)
                 + AjustaString(l.Nome, 100, false) + AjustaString(TipoDocumento(l.CpfCnpj), 1, true)
                 + AjustaString(l.Inscricao, 15, false) + AjustaString(l.Atividade, 9, false)
                 + ValorInfracao(l.Valor) + AjustaString(l.Fundamento, 30, false) + QStringLiteral("1")
                 + QStringLiteral("AFA") + AjustaString(l.CpfFiscal, 11, false) + AjustaString(l.Fiscal, 65, false)
                 + AjustaString(l.Situacao, 3, false) + QStringLiteral("\r\n");
    }
    return texto;
}

// ---- Annex III: the largest services-tax payers

TTabelaAnexo TRelDeliberacao247::AnexoIII() const
{
    // Compares two sources: line a adds up the paid instalments of the largest payers, while line
    // b takes the year's revenue from the cash movements through Receita.
    TTabelaAnexo tabela = NovaTabela(3, QStringLiteral("AnexoIII.pdf"),
                                     {QStringLiteral("ANEXO III : Arrecadação dos Maiores"),
                                      QStringLiteral("Contribuintes/Responsáveis de ISSQN")});
    tabela.Introducao = {QStringLiteral("4 - Imposto Sobre Serviços de Qualquer Natureza - ISSQN")};
    tabela.Colunas = Colunas({{"", 200}, {"3 - Valor (R$)", 60}}, {1});

    TConsulta consulta(AliasPadrao);
    // "order by 3" sorts by the third column, the sum, largest first; the limit of 50 depends on
    // that order to keep the largest payers. Payers are grouped by registration and name, so one
    // with two registrations counts as two.
    consulta.Preparar(QStringLiteral(
        "select da.M000, pe.NOME_RAZAO, sum(p.VALOR) as VALOR "
        "from PONF_CARNES c "
        "join PONF_DADOS_ANUAIS da on da.REFERENCIAL = c.REFERENCIAL_DADOS "
        "join PONF_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL and p.STATUS in (4, 5, 12) "
        "left join ROJ_PESSOA pe on pe.ID_PESSOA = c.DEVEDOR "
        "where c.COMPETENCIA = :COMPETENCIA and c.STATUS <> 6 "
        "and c.TRIBUTO in ('19', '22', '24', '25', '26', '34', '62', '63', '64', '65', '66') "
        "group by da.M000, pe.NOME_RAZAO "
        "order by 3 desc $$rows(50)$$"));
    consulta.Vincular(QStringLiteral("COMPETENCIA"), QString::number(FCompetencia) + QStringLiteral("00"));
    consulta.Executar();
    double maiores = 0;
    while (consulta.Proximo())
        maiores += consulta.Valor(2).toDouble();
    maiores = RoundDec(maiores, 2);
    // The false asks for revenue without the debt-register mark.
    const double total = Receita({QStringLiteral("1.1.1.8.02.3.1.01"), QStringLiteral("1.1.1.8.02.3.1.02"),
                                  QStringLiteral("1.1.1.8.02.3.1.03"), QStringLiteral("1.1.1.8.02.3.1.04")},
                                 false);
    tabela.Linhas.append({QStringLiteral("a - valor arrecadado dos 50 maiores contribuintes/responsáveis de ISSQN no "
                                         "exercício"),
                          ValorEmTexto(maiores)});
    tabela.Linhas.append({QStringLiteral("b - valor total arrecadado de ISSQN no exercício"), ValorEmTexto(total)});
    // Prints the plain ratio, not a percentage: 250000 out of 1000000 is 0.25. A total of zero
    // prints a dash, which avoids the division.
    tabela.Sumario.append({QStringLiteral("c - participação dos 50 maiores contribuintes/responsáveis no total "
                                          "arrecadado de ISSQN (a/b)"),
                           total == 0 ? QStringLiteral(" - ") : ValorEmTexto(maiores / total)});
    return tabela;
}

// ---- Annex IV: the property register

TTabelaAnexo TRelDeliberacao247::AnexoIV() const
{
    TTabelaAnexo tabela = NovaTabela(4, QStringLiteral("AnexoIV.pdf"),
                                     {QStringLiteral("ANEXO IV : Cadastro Imobiliário do Município")});
    // A property of the register in the year with an active exemption or
    // immunity starting or ending in the year, of a kind.
    const QString isencao = QStringLiteral(
        "exists (select 1 from IPTU_ISENTO_IMUNE isen "
        "join IPTU_ISENTO_IMUNE_TIPO t on t.ID_ISENTO_IMUNE_TIPO = isen.ID_ISENTO_IMUNE_TIPO "
        "where isen.ID_IMOVEL = i.REFERENCIAL and isen.ATIVO = 1 and %1 "
        "and (isen.DT_INICIO between :INICIO and :FIM or isen.DT_FIM between :INICIO and :FIM))");
    // The same condition is filled in three ways: "0 = 0" accepts any kind and is negated for the
    // properties that pay, 0 picks the exempt and 1 the immune. Each inner arg completes its copy
    // before the outer one joins the three, and INICIO and FIM stay as parameters, bound once for
    // all the copies.
    const QString sql = QStringLiteral(
        "select "
        "sum(case when not %1 then 1 else 0 end), "
        "sum(case when %2 then 1 else 0 end), "
        "sum(case when %3 then 1 else 0 end) "
        "from DRYX_IMOVEIS i where i.I012 = 'S' "
        "and (coalesce(i.DATA_INSCR, i.I013) is null or coalesce(i.DATA_INSCR, i.I013) <= :FIM)")
                            .arg(isencao.arg(QStringLiteral("0 = 0")), isencao.arg(QStringLiteral("t.ISENTO_IMUNE = 0")),
                                 isencao.arg(QStringLiteral("t.ISENTO_IMUNE = 1")));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("INICIO"), InicioAno(FCompetencia));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    consulta.Executar();
    // A sum without grouping returns one row even when no property matches; its columns are then
    // null and convert to 0.
    consulta.Proximo();
    const int incidentes = consulta.Valor(0).toInt();
    const int isentos = consulta.Valor(1).toInt();
    const int imunes = consulta.Valor(2).toInt();
    const int total = incidentes + isentos + imunes;
    // The total is needed in the introduction, which is why the query runs before the header texts
    // are set.
    tabela.Introducao = {QStringLiteral("3 - Delcaração:"),
                         QStringLiteral("Declaro que em 31/12 do exercício de referência encontram-se registrados no "
                                        "Cadastro Imobiliário da Prefeitura, ")
                             + QString::number(total) + QStringLiteral(" (nº total geral) imóveis, assim discriminados:")};
    tabela.Colunas = Colunas({{"", 260}});
    tabela.Linhas.append({QStringLiteral("a - ") + QString::number(incidentes)
                          + QStringLiteral(" (nº) imóveis que sofrem incidência de IPTU")});
    tabela.Linhas.append({QStringLiteral("b - ") + QString::number(isentos)
                          + QStringLiteral(" (nº) imóveis que estão isentos do pagamento de IPTU")});
    tabela.Linhas.append({QStringLiteral("c - ") + QString::number(imunes)
                          + QStringLiteral(" (nº) imóveis que estão imunes do pagamento de IPTU")});
    tabela.Sumario.append({QStringLiteral("d - ") + QString::number(total) + QStringLiteral(" (nº) total geral (a+b+c)")});
    return tabela;
}

// ---- Annex V: the largest property-tax payers (no rows computed)

TTabelaAnexo TRelDeliberacao247::AnexoV() const
{
    TTabelaAnexo tabela = NovaTabela(5, QStringLiteral("AnexoV.pdf"),
                                     {QStringLiteral("ANEXO V : Arrecadação dos Maiores Contribuintes de IPTU ")});
    // The table keeps its titles and no rows, so the annex still comes out as a PDF with header
    // and footer.
    tabela.Colunas = Colunas({{"3 - Descrição", 200}, {"4 - Valor (R$)", 60}}, {1});
    return tabela;
}

// ---- Annex VI: the property-transfer tax

TTabelaAnexo TRelDeliberacao247::AnexoVI() const
{
    TTabelaAnexo tabela = NovaTabela(6, QStringLiteral("AnexoVI.pdf"),
                                     {QStringLiteral("ANEXO VI : Arrecadação do ITBI")});
    tabela.Colunas = Colunas({{"3 - quantidade de transações", 50},
                              {"4 - natureza juríca do negócio", 150},
                              {"5 - valor arrecadado do ITBI (R$)", 60}},
                             {0, 2});
    tabela.Rodape = {QStringLiteral("7 - observacoes")};
    TConsulta consulta(AliasPadrao);
    // The instalments are added in a subquery, not a join, so a second declaration repeats the
    // carnê's row without inflating its sum. The left join keeps a carnê without a declaration,
    // whose nature is then empty.
    consulta.Preparar(QStringLiteral(
        "select c.REFERENCIAL, w.NATUREZA, "
        "(select sum(p.VALOR) from IPTU_PARCELAS p "
        " where p.REFERENCIAL_CARNE = c.REFERENCIAL and p.STATUS in (4, 5, 12)) as VALOR "
        "from IPTU_CARNES c left join IPTU_ITBI_WEB w on w.ID_CARNE = c.REFERENCIAL "
        "where c.TRIBUTO = '01' and c.STATUS <> 6 and c.COMPETENCIA = :COMPETENCIA"));
    consulta.Vincular(QStringLiteral("COMPETENCIA"), QString::number(FCompetencia) + QStringLiteral("00"));
    consulta.Executar();
    struct TNatureza { int Quantidade = 0; double Valor = 0; };
    // Sorted by key, so the natures print in alphabetical order whatever order the rows arrive in.
    QMap<QString, TNatureza> naturezas;
    QSet<int> carnes;
    while (consulta.Proximo()) {
        // A carnê with two declarations counts once, under the first.
        if (carnes.contains(consulta.Valor(0).toInt()))
            continue;
        carnes.insert(consulta.Valor(0).toInt());
        QString natureza = consulta.Valor(1).toString().trimmed();
        // An empty nature and the two deed variants fall under a single line, "Compra e Venda".
        // The comparison is exact, upper and lower case included, so any other spelling gets a
        // line of its own.
        if (natureza.isEmpty() || natureza == QLatin1String("Compra e Venda Instrumento Publico")
            || natureza == QLatin1String("Compra e Venda Instrumento Particular"))
            natureza = QStringLiteral("Compra e Venda");
        // The first use of a nature creates its entry with zero count and value. The entry is
        // taken by reference so the additions stay in the map.
        TNatureza &n = naturezas[natureza];
        ++n.Quantidade;
        // Rounding after each addition keeps binary fractions from piling up: 0.1 + 0.2 is stored
        // as 0.3, not slightly more. A carnê with no paid instalment has a null sum and adds 0,
        // but still counts as a transaction.
        n.Valor = RoundDec(n.Valor + consulta.Valor(2).toDouble(), 2);
    }
    double total = 0;
    for (auto it = naturezas.cbegin(); it != naturezas.cend(); ++it) {
        tabela.Linhas.append({QString::number(it->Quantidade), it.key(), ValorEmTexto(it->Valor)});
        total = RoundDec(total + it->Valor, 2);
    }
    // The empty first cell moves the label under the second column and the total under the third.
    tabela.Sumario.append({QString(), QStringLiteral("6 - Total"), ValorEmTexto(total)});
    return tabela;
}

// ---- Annex XI: the tax inspectors

TTabelaAnexo TRelDeliberacao247::AnexoXI() const
{
    TTabelaAnexo tabela = NovaTabela(11, QStringLiteral("AnexoXI.pdf"),
                                     {QStringLiteral("ANEXO XI : Cadastro dos Fiscais de"), QStringLiteral("Rendas")});
    tabela.Colunas = Colunas({{"3 - Nome", 60},
                              {"4 - CPF", 28},
                              {"5 - ato e data nomeação", 40},
                              {"6 - cargo efetivo", 40},
                              {"7 - cargo em comissão", 30},
                              {"8 - lotação", 32},
                              {"9 - área de atuação", 32}});
    TConsulta consulta(AliasPadrao);
    // Lists inspectors with at least one inspection both begun and ended within the year;
    // "distinct" leaves one row for each, however many inspections they had. The inner joins drop
    // an inspector not linked to an employee record, while one without a post stays, with that
    // cell empty.
    consulta.Preparar(QStringLiteral(
        "select distinct fu.C001, fu.C031, fu.C002, ca.DESCRICAO, fu.C178, fu.C179 "
        "from PONF_FISCALIZACAO f "
        "join PONF_FISCAL fi on fi.ID_FISCAL = f.ID_FISCAL "
        "join HUL_CADASTRO_FUNCIONARIOS fu on fu.C000 = fi.ID_FUNCIONARIO "
        "left join HUL_CARGOS ca on ca.CODIGO_CARGO = fu.C005 "
        "where f.DT_TERMINO_FIS between :INICIO and :FIM and f.DT_INICIO between :INICIO and :FIM "
        "order by fu.C001"));
    consulta.Vincular(QStringLiteral("INICIO"), InicioAno(FCompetencia));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    consulta.Executar();
    while (consulta.Proximo())
        tabela.Linhas.append({consulta.Valor(0).toString(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                              consulta.Valor(3).toString(), QString(), consulta.Valor(4).toString(),
                              consulta.Valor(5).toString()});
    return tabela;
}

// ---- The run over the marked annexes

TResultadoDeliberacao247 GerarAnexos(const QList<bool> &marcados, int competencia, const QString &caminhoArquivo,
                                     IControleProgresso &progresso)
{
    // Returns the message for the user together with the refused items. An annex's error ends up
    // in that result and the log, so an exception leaves here only when the connection is lost or
    // something outside the annexes fails, such as writing the log.
    const QStringList &itens = ItensAnexos();
    TResultadoDeliberacao247 resultado;
    // Every item counts on the bar; an unmarked one does nothing. The
    // annexes write nothing in the database, so none opens a unit: one that
    // fails is refused and the next goes on, and a lost connection ends the
    // run and reaches the caller.
    TExecucaoLote lote(AliasPadrao, &progresso);
    lote.ItensComUnidadesProprias(true);
    lote.Executar(
        int(itens.size()), QString(), [&](int i) { return itens.at(i); },
        [&](int i) {
            // The list of marks may be shorter than the list of items; the annexes beyond its end
            // count as unmarked.
            if (i >= marcados.size() || !marcados.at(i))
                return;
            try {
                // Positions start at 0 and annexes at 1. Annexes IX and X, when marked, pass
                // through without an error and without a file.
                TRelDeliberacao247(competencia, caminhoArquivo).Gerar(i + 1);
            } catch (const EKoltErro &erro) {
                // Later annexes could not read anything without the connection, so this error is
                // thrown on instead of being recorded once for each of them.
                if (ConexaoPerdida(erro))
                    throw;
                lote.RecusarAntesDeEscrever(erro.Mensagem());
            } catch (const std::exception &erro) {
                // The text of a standard exception comes in the system's 8-bit encoding, unlike
                // Mensagem, which is passed on as it is.
                lote.RecusarAntesDeEscrever(QString::fromLocal8Bit(erro.what()));
            }
        });
    resultado.Recusas = lote.Recusas();
    if (resultado.Recusas.isEmpty()) {
        resultado.Mensagem = QStringLiteral("Anexo(s) gerado(s) com sucesso!");
        return resultado;
    }
    QString lista;
    for (const TRecusaLote &recusa : std::as_const(resultado.Recusas))
        lista += recusa.Item + QStringLiteral(", ");
    resultado.Mensagem = QStringLiteral("Erro na geração do(s) anexo(s) (") + lista + QStringLiteral(")");
    // The log keeps the message and, for the support, each annex's error.
    QString log = resultado.Mensagem + QStringLiteral("\r\n");
    // One line per refused annex with its reason, the trailing blanks of some item texts trimmed
    // before the colon.
    for (const TRecusaLote &recusa : std::as_const(resultado.Recusas))
        log += recusa.Item.trimmed() + QStringLiteral(": ") + recusa.Motivo + QStringLiteral("\r\n");
    // Written only when an annex was refused, into the same folder as the annexes; the successful
    // run has already returned above.
    GravarArquivoInteiro(QDir(caminhoArquivo).filePath(QStringLiteral("Log.txt")), ParaWin1252(log));
    return resultado;
}

} // namespace Deliberacao247
