/*
 * Builds the printed history of the occurrences shown in a list. The constructor does all the work
 * in order: LerCabecalho queries the origin of the selected row, LerLinhas copies the occurrences
 * of the listed origins into FDados, and Montar lays out bands whose fields name the columns of
 * FDados. The kind of the list's first row decides both the column positions and whether an
 * instalment column exists, so the same flag goes to LerLinhas and Montar. The audit text is
 * prepared on the way, but written only when Auditar is called.
 */
#include "RelOcorrencias.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "LeitorRTF.h"
#include "ListaOcorrencias.h"
#include "RelatorioLayout.h"
#include "TabelasModulo.h"

#include <QSet>

namespace {

// The report's positions are in screen pixels of the page (96 to the inch).
double relocor_Mm(double unidades)
{
    // One inch is 96 pixels or 25.4 mm, so 48 pixels become 12.7 mm.
    return unidades * 25.4 / 96.0;
}

// Where the columns stand: Usuário, Processo, Data, Histórico and the
// width of Histórico, by the kind of the list's first row.
struct relocor_Colunas
{
    // All five are pixels; relocor_Componente converts them to millimetres when a component is
    // made.
    double Usuario, Processo, Data, Historico, LarguraHistorico;
};

relocor_Colunas relocor_Posicoes(const QString &tipo)
{
    if (tipo == QStringLiteral("KOCD"))
        return {0, 140, 333, 400, 320};
    // Usuario starts at 54 here to leave room for the Parcela column, which Montar places at 0
    // with a width of 54 - 4 = 50. The other two layouts have no such room.
    if (EspecieDaOrigem(tipo) == TEspecieOrigem::Parcela)
        return {54, 198, 276, 365, 350};
    return {2, 142, 228, 300, 415};
}

// The debt's inscription data the header adds in this module.
const QString relocor_ColunasDivida = QStringLiteral(
    ", d.d017 as Inscricao_Divida, d.d045 as AnoBase, d.d029 as Situacao,\n"
    "  (select ge.pr_execucao from kolt_execucao ge where ge.id_execucao = d.id_execucao) as Processo_execucao,\n"
    "  d.D028 as Ano\n");

QString relocor_TextoDivida(const TConsulta &c)
{
    // Reads its columns by alias, so each statement in LerCabecalho whose kind prints debt data
    // has to select Inscricao_Divida, Ano, AnoBase, Processo_execucao and Situacao.
    return QStringLiteral("  -  Inscrição da Dívida: ") + c.Valor(QStringLiteral("Inscricao_Divida")).toString()
           + QStringLiteral("\n Exercício de Inscrição: ") + c.Valor(QStringLiteral("Ano")).toString()
           + QStringLiteral("  -  Ano Base: ") + c.Valor(QStringLiteral("AnoBase")).toString()
           + QStringLiteral("  - \tProcesso de Execução: ") + c.Valor(QStringLiteral("Processo_execucao")).toString()
           + QStringLiteral("  - \tSituação: ") + SituacaoDividaRelatorio(c.Valor(QStringLiteral("Situacao")));
}

QString relocor_Texto(const TConsulta &c, const char *campo)
{
    // Trimming keeps the blanks around a stored value out of the header's sentences.
    return c.Valor(QString::fromLatin1(campo)).toString().trimmed();
}

// The position and width come in pixels and are converted, but the height is already in
// millimetres. A component without a field, such as a column title, takes its text as its name.
TComponenteLayout relocor_Componente(TTipoComponente tipo, const QString &texto, const QString &campo, double x,
                                     double largura, double altura)
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Nome = campo.isEmpty() ? texto : campo;
    c.Texto = texto;
    c.Campo = campo;
    c.Caixa = QRectF(relocor_Mm(x), 0, relocor_Mm(largura), altura);
    c.Tamanho = 8;
    return c;
}

} // namespace

QString SituacaoDividaRelatorio(const QVariant &situacao)
{
    // The null test comes first because toInt would turn null into 0, which is a code with a text
    // of its own. Codes outside 0 to 6, such as 7, print nothing.
    if (situacao.isNull())
        return QString();
    const int codigo = situacao.toInt();
    return codigo >= 0 && codigo <= 6 ? vt_Status_DividaAtiva.Texto(codigo) : QString();
}

QString HistoricoRelatorio(const QString &historico)
{
    // RTF passes through unchanged. Plain text is escaped, so that a "<" typed by a clerk is not
    // read as a tag, and pre-wrap keeps its line breaks and spacing.
    if (TLeitorRTF::EhRTF(historico))
        return historico;
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + historico.toHtmlEscaped()
           + QStringLiteral("</div>");
}

TQ_Rel_Ocorrencias::TQ_Rel_Ocorrencias(TListaOcorrencias &lista)
    : FDados(QStringLiteral("TB_Dados"))
{
    TConjuntoDados &ocorrencias = lista.Ocorrencias();
    // The header describes the row the user stands on, so it is read before the cursor moves, and
    // the position is kept to be restored at the end.
    const int atual = ocorrencias.Linha();
    LerCabecalho(lista.Tipo, ocorrencias.Valor(QStringLiteral("REF_ORIGEM")).toInt(),
                 ocorrencias.Valor(QStringLiteral("REFERENCIAL")).toInt());
    ocorrencias.Ultimo();
    // FPalavrasAuditoria is filled by LerCabecalho, so this text can only be put together after
    // it. The origin is that of the list's last row.
    FAuditoria = lista.AuditoriaForm + QStringLiteral("Imprimiu as Ocorrências para ") + FPalavrasAuditoria
                 + QStringLiteral(" | referencial de origem ")
                 + QString::number(ocorrencias.Valor(QStringLiteral("REF_ORIGEM")).toInt());
    ocorrencias.Primeiro();
    const QString tipoPrimeira = ocorrencias.Valor(QStringLiteral("TIPO")).toString();
    const bool comParcela = EspecieDaOrigem(tipoPrimeira) == TEspecieOrigem::Parcela;
    LerLinhas(lista, comParcela);
    // LerLinhas leaves the cursor at the end of the list; this puts the user's selection back.
    ocorrencias.IrPara(atual);
    Montar(tipoPrimeira, comParcela);
}

TQ_Rel_Ocorrencias::~TQ_Rel_Ocorrencias() = default;

// The header over the columns and the words of the audit line, from the
// kind bound and the selected row's origin.
void TQ_Rel_Ocorrencias::LerCabecalho(const QString &tipo, int origem, int referencialOcorrencia)
{
    // Table and column names differ by module and cannot be bound as parameters, so they go into
    // the text through NomeSQL, while the origin is bound as a value.
    const TDicInfo dic = DicCamposLink(TListaOcorrencias::Modulo());
    const QString ident = NomeSQL(dic.Campo_Ident);
    const QString pessoa = NomeSQL(dic.Pessoa);
    // From the carnê's data row to the register row and its taxpayer.
    const QString juncoesDados =
        QStringLiteral("  left join %1 a on (a.%2 = c.referencial_dados)\n"
                       "  left join %3 d on (d.%4 = a.%5)\n"
                       "  left join roj_pessoa p on (p.id_pessoa = d.%6)\n")
            .arg(NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref), NomeSQL(dic.Tabela_Principal),
                 NomeSQL(dic.Campo_Principal_Link), NomeSQL(dic.Campo_Dados_Link), pessoa);
    // The shared joins start from the alias c and supply d and p. A statement that uses them must
    // therefore call its carnê table c, as the instalment and carnê ones do.
    QString sql;
    switch (EspecieDaOrigem(tipo)) {
    case TEspecieOrigem::Parcela:
        FPalavrasAuditoria = QStringLiteral("a parcela");
        sql = QStringLiteral("select\n  pa.parcela, pa.vencimento, c.tributo, d.%1 as inscricao , P.nome_razao as Pessoa\n")
                  .arg(ident)
              + relocor_ColunasDivida
              + QStringLiteral("from %1 pa\n  left join %2 c on (c.referencial = pa.referencial_carne)\n")
                    .arg(NomeSQL(dic.Tabela_Parcelas), NomeSQL(dic.Tabela_Carnes))
              + juncoesDados + QStringLiteral("where\n  pa.referencial = :referencial");
        break;
    case TEspecieOrigem::Carne:
        FPalavrasAuditoria = QStringLiteral("o carnê");
        sql = QStringLiteral("select\n  c.tributo, d.%1 as inscricao , P.nome_razao as Pessoa\n").arg(ident)
              + relocor_ColunasDivida + QStringLiteral("from %1 c\n").arg(NomeSQL(dic.Tabela_Carnes)) + juncoesDados
              + QStringLiteral("where\n  c.referencial = :referencial");
        break;
    case TEspecieOrigem::Execucao:
        // One debt of the execution stands for it: its first. A split
        // execution (status 6) has its debts in the execution that kept the
        // same forum protocol, so the first debt of that one is shown.
        FPalavrasAuditoria = QStringLiteral("a execucao");
        // The or branch serves the split execution. If execution 40 has status 6 and shares its
        // forum protocol and year with 41, which has another status, the debt shown is the one
        // with the lowest d000 in 41. The left joins still return a row when no debt is found,
        // with its columns null. The debt columns are spelled out because the debt is called ld
        // here, not d.
        sql = QStringLiteral(
                  "select\n"
                  "   (ld.%1) as inscricao\n"
                  "  ,ld.d017 as Inscricao_Divida, ld.d045 as AnoBase ,ld.d029 as Situacao\n"
                  "  ,(select ge.pr_execucao from kolt_execucao ge where ge.id_execucao = ld.id_execucao) as Processo_execucao\n"
                  "  ,ld.D028 as Ano,p.nome_razao as Pessoa\n"
                  "from\n"
                  "  KOLT_Execucao e\n"
                  "  left join kolt_ldivida ld on (ld.d000 = (\n"
                  "    select dv.d000 from kolt_ldivida dv\n"
                  "    join kolt_execucao ev on (ev.id_execucao = dv.id_execucao)\n"
                  "    where (e.status <> 6 and ev.id_execucao = e.id_execucao)\n"
                  "       or (e.status = 6 and ev.status <> 6 and ev.pt_forum = e.pt_forum\n"
                  "           and ev.pt_forum_ano = e.pt_forum_ano)\n"
                  "    order by ev.id_execucao, dv.d000 $$rows(1)$$))\n"
                  "  left join roj_pessoa p on (p.id_pessoa = Ld.%2)\n"
                  "where\n"
                  "  e.id_execucao  = :referencial")
                  .arg(ident, pessoa);
        break;
    case TEspecieOrigem::Pessoa:
        FPalavrasAuditoria = QStringLiteral("a pessoa");
        // A person has no debt columns, which is why relocor_TextoDivida is skipped for this kind
        // further down.
        sql = QStringLiteral("select P.NOME_RAZAO as Pessoa from ROJ_PESSOA p \nwhere p.id_pessoa = :referencial");
        break;
    case TEspecieOrigem::Divida:
    case TEspecieOrigem::Outra:
        FPalavrasAuditoria = QStringLiteral("o registro");
        // Here the origin is the key of the register row itself, so the statement starts at the
        // main table and needs no carnê.
        sql = QStringLiteral("select\n   d.%1 as inscricao ,P.nome_razao as Pessoa\n").arg(ident) + relocor_ColunasDivida
              + QStringLiteral("from %1 d\n  left join roj_pessoa p on (p.id_pessoa = d.%2)\nwhere\n  d.%3 = :referencial")
                    .arg(NomeSQL(dic.Tabela_Principal), pessoa, NomeSQL(dic.Campo_Principal_Link));
        break;
    }
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    // Every branch above names its parameter referencial, so one binding serves them all.
    c.Vincular(QStringLiteral("referencial"), origem);
    c.Executar();
    // An origin without a row prints the header's words with empty parts.
    const bool achou = c.Proximo();
    // Without a row there is nothing to read from the query, so each part becomes empty text and
    // the fixed words remain.
    const auto texto = [&](const char *campo) { return achou ? relocor_Texto(c, campo) : QString(); };
    const QString divida = achou && EspecieDaOrigem(tipo) != TEspecieOrigem::Pessoa ? relocor_TextoDivida(c) : QString();
    switch (EspecieDaOrigem(tipo)) {
    case TEspecieOrigem::Parcela:
        // The referencial printed here is the key of the selected occurrence; the carnê header
        // prints the origin's key instead.
        FCabecalho = QStringLiteral("Parcela: ") + texto("parcela") + QStringLiteral(" - vencimento em ")
                     + (achou ? c.Valor(QStringLiteral("vencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                              : QString())
                     + QStringLiteral(" - referencial: ") + QString::number(referencialOcorrencia)
                     + QStringLiteral(" - tributo: ") + texto("tributo") + QStringLiteral("\n - Inscrição: ")
                     + texto("inscricao") + QStringLiteral(" Contribuinte: ") + texto("Pessoa") + divida;
        break;
    case TEspecieOrigem::Carne:
        FCabecalho = QStringLiteral("Carnê de referencial:  ") + QString::number(origem) + QStringLiteral(" - tributo: ")
                     + texto("tributo") + QStringLiteral("\n - Inscrição: ") + texto("inscricao")
                     + QStringLiteral(" - Contribuinte: ") + texto("Pessoa") + divida;
        break;
    case TEspecieOrigem::Execucao:
        FCabecalho = QStringLiteral("Inscrição: ") + texto("inscricao") + QStringLiteral("  -  Contribuinte : ")
                     + texto("Pessoa") + divida;
        break;
    case TEspecieOrigem::Pessoa:
        // The name is filled in last, so a percent sign followed by a digit inside it is not taken
        // for a placeholder.
        FCabecalho = QStringLiteral(" Pessoa ID %1\n Nome: %2").arg(origem).arg(texto("Pessoa"));
        break;
    case TEspecieOrigem::Divida:
    case TEspecieOrigem::Outra:
        FCabecalho = QStringLiteral("Inscrição : ") + texto("inscricao") + QStringLiteral("  -  Contribuinte : ")
                     + texto("Pessoa") + divida;
        break;
    }
}

// Every row of the frame's list runs the statement for its origin; an
// origin already printed is not printed again.
void TQ_Rel_Ocorrencias::LerLinhas(TListaOcorrencias &lista, bool comParcela)
{
    // These names are the contract with Montar, whose field components find their data by them.
    // Referencial holds the origin, not the key of the occurrence.
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Referencial"), QMetaType::Int, QString()));
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Usuario"), QMetaType::QString, QString(), true, 50));
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Processo"), QMetaType::QString, QString(), true, 25));
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Data"), QMetaType::QDate, QString()));
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Historico"), QMetaType::QString, QString()));
    FDados.AdicionarCampo(NovoCampo(QStringLiteral("Parcela"), QMetaType::QString, QString(), true, 5));
    FDados.CriarDados();

    // Both fragments end in "and" because the type and origin conditions follow them. Rows with
    // ATIVO 2, superseded by a correction, are left out either way.
    const QString inativo = lista.RecInativo ? QStringLiteral(" (a.Ativo in (0,1)) and") : QStringLiteral(" (a.Ativo = 1) and ");
    // The leading comma lets the fragment follow the last fixed column, or vanish without leaving
    // a stray one. It is valid only together with the joins below, which supply par and car.
    const QString parcela = comParcela ? QStringLiteral(",par.Parcela, Par.Vencimento, Car.Tributo") : QString();
    const TDicInfo dic = DicCamposLink(TListaOcorrencias::Modulo());
    const QString tabelaParcela =
        comParcela ? QStringLiteral("Left Join %1 par on (Par.referencial = a.ref_origem)\n"
                                    "Left Join %2 car on (Car.referencial = Par.Referencial_carne)")
                         .arg(NomeSQL(dic.Tabela_Parcelas), NomeSQL(dic.Tabela_Carnes))
                   : QString();
    // The left join keeps an occurrence whose user has no row; its name then prints empty.
    const QString sql = QStringLiteral("select\n"
                                       "  a.Referencial, a.Tipo, a.Ref_Origem, a.Data, a.Processo, a.Historico,\n"
                                       "  a.Ref_Usuario, a.Ativo,\n"
                                       "  u.Nome_Completo as usuario\n"
                                       "  %1\n"
                                       "from\n"
                                       "  UVE_Ocorrencias a\n"
                                       "  left join uve_usuarios u on (u.codigo_usuario = a.ref_usuario)\n"
                                       "  %2\n"
                                       "Where\n"
                                       "  %3\n"
                                       "  (a.Tipo = :Tipo) and\n"
                                       "  (a.Ref_Origem = :Referencial)\n"
                                       "Order By\n"
                                       "  a.Data Desc")
                            .arg(parcela, tabelaParcela, inativo);
    TConjuntoDados &ocorrencias = lista.Ocorrencias();
    QSet<int> impressas;
    // The list only supplies kinds and origins; the printed rows come from the query. A list that
    // shows one occurrence per chain or a filtered set still prints what the query finds for the
    // origin.
    for (ocorrencias.Primeiro(); !ocorrencias.Fim(); ocorrencias.Proximo()) {
        TConsulta c(AliasPadrao);
        c.Preparar(sql);
        c.Vincular(QStringLiteral("Tipo"), ocorrencias.Valor(QStringLiteral("TIPO")));
        c.Vincular(QStringLiteral("Referencial"), ocorrencias.Valor(QStringLiteral("REF_ORIGEM")));
        c.Executar();
        bool primeira = true;
        while (c.Proximo()) {
            const int origem = c.Valor(QStringLiteral("Ref_Origem")).toInt();
            // The test applies only to the first record of each query, because the origin enters
            // the set as soon as one record is printed. For list rows with origins 10, 10 and 12,
            // the first prints all of 10, the second stops at once and the third prints 12.
            // Without the primeira flag, origin 10 would stop after a single record.
            if (primeira && impressas.contains(origem))
                break;
            primeira = false;
            impressas.insert(origem);
            FDados.Adicionar();
            FDados.DefinirValor(QStringLiteral("Referencial"), origem);
            FDados.DefinirValor(QStringLiteral("Usuario"), c.Valor(QStringLiteral("usuario")).toString().trimmed());
            FDados.DefinirValor(QStringLiteral("Processo"), c.Valor(QStringLiteral("Processo")));
            FDados.DefinirValor(QStringLiteral("Data"), c.Valor(QStringLiteral("Data")).toDate());
            // The text is prepared here because the Historico memo in Montar is a rich one and
            // would otherwise interpret plain text as markup.
            FDados.DefinirValor(QStringLiteral("Historico"),
                                HistoricoRelatorio(TextoDoCampo(c.Valor(QStringLiteral("Historico")))));
            // The column exists in FDados in either case, but the query returns Parcela only when
            // the joins were added.
            if (comParcela)
                FDados.DefinirValor(QStringLiteral("Parcela"), TextoParcela(c.Valor(QStringLiteral("Parcela")).toInt()));
            FDados.Gravar();
        }
    }
}

// The layout: the header over the columns, the column titles, one detail
// row per occurrence with a rule under it, in the base's standard frame.
void TQ_Rel_Ocorrencias::Montar(const QString &tipoPrimeiraLinha, bool comParcela)
{
    FBase.ReportTitle = QStringLiteral("Histórico de ocorrências");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the print options are applied, so the header and the rule follow the page
    // those options leave.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    const relocor_Colunas p = relocor_Posicoes(tipoPrimeiraLinha);

    // Each band is completed before the next one is added. Keep it so: the reference may not stay
    // valid once the layout holds another band.
    TBandaLayout &origem = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Origem"), 6);
    origem.Banda.Expandir = true;
    TComponenteLayout cabecalho;
    cabecalho.Tipo = TTipoComponente::Memo;
    cabecalho.Nome = QStringLiteral("lblCabecalho");
    cabecalho.Caixa = QRectF(0, 1, largura, 5);
    // The header carries names from the database, so it is escaped before being wrapped in markup.
    // Its line breaks survive through pre-wrap, and Expandir lets the band grow to hold them.
    cabecalho.Texto = QStringLiteral("<div align=\"center\" style=\"white-space:pre-wrap\">") + FCabecalho.toHtmlEscaped()
                      + QStringLiteral("</div>");
    cabecalho.Rico = true;
    cabecalho.Expandir = true;
    cabecalho.Tamanho = 9;
    origem.Componentes.append(cabecalho);

    TBandaLayout &colunas = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 6);
    const auto titulo = [&](const QString &texto, double x, double w) {
        TComponenteLayout c = relocor_Componente(TTipoComponente::Rotulo, texto, QString(), x, w, 5);
        c.Negrito = true;
        colunas.Componentes.append(c);
    };
    // A column ends 4 pixels before the next one starts. In the KOCD layout Usuário runs from 0 to
    // 136, since Processo starts at 140. Histórico is last and brings its own width.
    titulo(QStringLiteral("Usuário"), p.Usuario, p.Processo - p.Usuario - 4);
    titulo(QStringLiteral("Processo"), p.Processo, p.Data - p.Processo - 4);
    titulo(QStringLiteral("Data"), p.Data, p.Historico - p.Data - 4);
    titulo(QStringLiteral("Histórico"), p.Historico, p.LarguraHistorico);
    if (comParcela)
        titulo(QStringLiteral("Parcela"), 0, p.Usuario - 4);

    TBandaLayout &detalhe = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 5);
    detalhe.Banda.Expandir = true;
    const auto campo = [&](const QString &nome, double x, double w) {
        // The same positions and widths as the titles, so a change to one set has to be made in
        // the other.
        detalhe.Componentes.append(relocor_Componente(TTipoComponente::Campo, QString(), nome, x, w, 5));
    };
    campo(QStringLiteral("Usuario"), p.Usuario, p.Processo - p.Usuario - 4);
    campo(QStringLiteral("Processo"), p.Processo, p.Data - p.Processo - 4);
    campo(QStringLiteral("Data"), p.Data, p.Historico - p.Data - 4);
    if (comParcela)
        campo(QStringLiteral("Parcela"), 0, p.Usuario - 4);
    // Histórico is the only detail component that grows, and the band expands with it, so a long
    // text pushes the following rows down.
    TComponenteLayout historico = relocor_Componente(TTipoComponente::Memo, QString(), QStringLiteral("Historico"),
                                                     p.Historico, p.LarguraHistorico, 4.5);
    historico.Caixa.moveTop(0.7);
    historico.Rico = true;
    historico.Expandir = true;
    detalhe.Componentes.append(historico);

    TBandaLayout &linha = FLayout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("Linha"), 1.5);
    // The parent is found by name, so this must match the name of the detail band for the rule to
    // follow each row.
    linha.Banda.Pai = QStringLiteral("Detalhe");
    TComponenteLayout regua;
    regua.Tipo = TTipoComponente::Forma;
    regua.Nome = QStringLiteral("QRShape");
    regua.Forma = TPaginaRelatorio::TForma::Linha;
    regua.Caixa = QRectF(0, 0.7, largura, 0);
    // Two pixels, about 0.53 mm.
    regua.Espessura = relocor_Mm(2);
    linha.Componentes.append(regua);

    AdicionarMolduraPadrao(FLayout, FBase);
    // Created once the bands and the standard frame are in FLayout. The report receives the
    // address of FDados, so this object has to outlive any printing or preview of it.
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(QStringLiteral("TB_Dados"), &FDados);
}

void TQ_Rel_Ocorrencias::Auditar()
{
    // Kept apart from the constructor, so that building the report records nothing and the caller
    // decides when it counts as printed.
    TAuditoria auditor;
    auditor.Auditar(FAuditoria);
}
