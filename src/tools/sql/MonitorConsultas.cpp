/*
 * Finds the stored statements a user may see, runs one into a data set and derives the preview,
 * the chart and the export file from it. PrepararConsultaMonitor must come before
 * AbrirResultadoMonitor, which runs the text and parameters left in the data set and then rebuilds
 * its fields and rows. The settings rows (TConfigCampo) steer that layout: order, visibility,
 * captions and masks. Chart and export read the loaded rows back from the data set and do not
 * query again. The list report works apart from this, on its own copy of the statements.
 */
#include "MonitorConsultas.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "ExecucaoSentenca.h"
#include "ExportaGrade.h"
#include "FuncoesTexto.h"
#include "PaginaRelatorio.h"
#include "PlanilhaXLSX.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlField>

#include <algorithm>

namespace {

// The user is tested under two names: :ID_USUARIO as a number and :ID_USUARIO2 as a LIKE pattern
// over XML_USUARIOS. The doubled backslash reaches the server as a single one, the pattern's
// escape character.
const QString moni_SQLLista = QStringLiteral(
    "select REFERENCIAL, MODULO, DESCRICAO, APLICACAO, RELATORIO, USUARIO, CAMPOCHAVE, XML_USUARIOS "
    "from UVE_SENTENCAS_SQL "
    "where (MODULO = :MODULO) and "
    "((USUARIO = :ID_USUARIO) or (USUARIO = 0) or (XML_USUARIOS like :ID_USUARIO2 escape '\\')) "
    "order by DESCRICAO");

// The settings row of a column, or null.
const TConfigCampo *moni_ConfigDe(const QList<TConfigCampo> &campos, const QString &coluna)
{
    // The first match wins. The pointer leads into the caller's list, so it holds only while that
    // list lives and is not changed.
    for (const TConfigCampo &campo : campos) {
        if (campo.Campo.compare(coluna, Qt::CaseInsensitive) == 0)
            return &campo;
    }
    return nullptr;
}

bool moni_Visivel(const TConfigCampo &campo, int codigoUsuario)
{
    return campo.CodUsuario == 0 || campo.CodUsuario == codigoUsuario;
}

// The type of a result column: that of its first value that is not null.
QMetaType::Type moni_TipoColuna(const TResultadoSQL &resultado, int coluna)
{
    // The server's description first; the first value otherwise.
    if (coluna < resultado.Registro.count() && resultado.Registro.field(coluna).metaType().isValid())
        return static_cast<QMetaType::Type>(resultado.Registro.field(coluna).metaType().id());
    for (const QVariantList &linha : resultado.Linhas) {
        if (!linha.at(coluna).isNull())
            return static_cast<QMetaType::Type>(linha.at(coluna).typeId());
    }
    // A column with no described type and no value other than null is taken as text.
    return QMetaType::QString;
}

// A mask in the suite's number form as the grid's display format: a leading
// "," asks for thousands separators (",0.00" shows 1.234,50).
QString moni_FormatoExibicao(const QString &mascara)
{
    // ",0.00" becomes "#,##0.00"; a mask without the leading comma is returned as it is.
    return mascara.startsWith(u',') ? QStringLiteral("#,##") + mascara.mid(1) : mascara;
}

// Decides both the right alignment and whether the mask also serves for display; a type outside
// this set, such as text, keeps the field's defaults.
bool moni_TipoNumerico(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TSentencaSQL> SentencasDoUsuario(const QString &conexao, const QString &modulo, int codigoUsuario)
{
    TConsulta c(conexao);
    c.Preparar(moni_SQLLista);
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("ID_USUARIO"), codigoUsuario);
    c.Vincular(QStringLiteral("ID_USUARIO2"), PadraoUsuarioPermitido(codigoUsuario));
    c.Executar();
    QList<TSentencaSQL> lista;
    while (c.Proximo())
        lista.append(SentencaDaConsulta(c));
    return lista;
}

bool TemGrafico(const QList<TConfigCampo> &campos)
{
    const auto tem = [&campos](const QString &papel) {
        return std::any_of(campos.begin(), campos.end(), [&papel](const TConfigCampo &c) { return c.Grafico == papel; });
    };
    return tem(QStringLiteral("X")) && tem(QStringLiteral("Y"));
}

QStringList CamposDoGrafico(const QList<TConfigCampo> &campos, const QString &papel)
{
    QStringList captions;
    for (const TConfigCampo &campo : campos) {
        if (campo.Grafico == papel)
            captions.append(campo.Caption.isEmpty() ? campo.Campo : campo.Caption);
    }
    // The sort is case-sensitive, so "Total" comes before "ano".
    captions.sort();
    return captions;
}

// ---- The result

void PrepararConsultaMonitor(TConjuntoDados &resultado, const QString &conexao, const TSentencaSQL &sentenca)
{
    // The old rows and fields go first, so nothing of the previous statement's layout remains. The
    // new text is set before the markers are bound, since the placeholders to fill are the ones in
    // that text.
    resultado.Fechar();
    resultado.RemoverCampos();
    resultado.DefinirConexao(conexao);
    resultado.DefinirSQL(sentenca.Relatorio);
    VincularMarcadores(resultado, true);
}

void AbrirResultadoMonitor(TConjuntoDados &resultado, const QList<TConfigCampo> &campos, int codigoUsuario)
{
    // A null typed as text gives each remaining placeholder something to run with.
    for (const QString &nome : ParametrosSemValor(resultado))
        resultado.DefinirParametro(nome, QVariant(QMetaType(QMetaType::QString)));
    // Runs while the data set still has its old fields: the result is held apart before they are
    // dropped, and a failure here leaves them in place.
    const TResultadoSQL dados = ExecutarSentencaArmazenada(resultado);

    // Shown columns first, in the settings' order; then the others, hidden.
    QList<int> ordem;
    // ordem maps each new field position to its column in the result. With columns ID, NOME, VALOR
    // and visible settings rows for VALOR and then NOME it becomes 2, 1, 0 and visiveis is 2, so
    // ID is loaded but hidden. A column repeated in the settings keeps its first place.
    for (const TConfigCampo &campo : campos) {
        const int coluna = int(dados.Colunas.indexOf(campo.Campo));
        int achada = coluna;
        if (achada < 0) {
            for (int i = 0; i < dados.Colunas.size(); ++i)
                if (dados.Colunas.at(i).compare(campo.Campo, Qt::CaseInsensitive) == 0)
                    achada = i;
        }
        if (achada >= 0 && moni_Visivel(campo, codigoUsuario) && !ordem.contains(achada))
            ordem.append(achada);
    }
    const int visiveis = int(ordem.size());
    for (int i = 0; i < dados.Colunas.size(); ++i)
        if (!ordem.contains(i))
            ordem.append(i);

    resultado.Fechar();
    resultado.RemoverCampos();
    for (int k = 0; k < ordem.size(); ++k) {
        const int coluna = ordem.at(k);
        TCampo campo;
        campo.Nome = dados.Colunas.at(coluna);
        campo.Tipo = moni_TipoColuna(dados, coluna);
        campo.Visivel = k < visiveis;
        if (moni_TipoNumerico(campo.Tipo))
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        if (const TConfigCampo *config = moni_ConfigDe(campos, campo.Nome)) {
            campo.Rotulo = config->Caption;
            campo.MascaraEdicao = config->Mascara;
            if (moni_TipoNumerico(campo.Tipo))
                campo.FormatoExibicao = moni_FormatoExibicao(config->Mascara);
        }
        resultado.AdicionarCampo(campo);
    }
    resultado.CriarDados();
    // Lives until the function returns, so it covers the row loop and the move to the first row.
    const TControlesDesabilitados desabilitados(resultado);
    for (const QVariantList &linha : dados.Linhas) {
        resultado.Adicionar();
        for (int k = 0; k < ordem.size(); ++k)
            resultado.DefinirValor(k, linha.at(ordem.at(k)));
        resultado.Gravar();
    }
    resultado.Primeiro();
}

QPair<QString, int> CampoPreview(const QList<TConfigCampo> &campos, int codigoUsuario)
{
    QPair<QString, int> preview;
    for (const TConfigCampo &campo : campos) {
        if (campo.Preview > 0 && moni_Visivel(campo, codigoUsuario))
            preview = {campo.Campo, campo.Preview};
    }
    return preview;
}

// ---- The chart

QList<TFatiaGrafico> DadosGrafico(const TConjuntoDados &resultado, const QString &campoX, const QString &campoY)
{
    QList<TFatiaGrafico> dados;
    const int x = resultado.IndiceCampo(campoX);
    const int y = resultado.IndiceCampo(campoY);
    if (x < 0 || y < 0)
        return dados;
    for (int linha = 0; linha < resultado.rowCount(); ++linha) {
        const QVariant rotulo = resultado.index(linha, x).data(Qt::EditRole);
        const QVariant valor = resultado.index(linha, y).data(Qt::EditRole);
        dados.append({TextoCelula(rotulo), valor.toDouble()});
    }
    return dados;
}

QList<TFatiaGrafico> FatiasPizza(const QList<TFatiaGrafico> &dados)
{
    double total = 0;
    for (const TFatiaGrafico &fatia : dados)
        total += fatia.Valor;
    QList<TFatiaGrafico> fatias;
    TFatiaGrafico outros{QStringLiteral("Outros"), 0};
    bool temOutros = false;
    for (const TFatiaGrafico &fatia : dados) {
        // With values 150, 42, 5 and 3 the total is 200 and the threshold 10, so 5 and 3 merge
        // into "Outros" with 8. A value of exactly 5 percent stays apart, and a total of zero or
        // less merges nothing.
        if (total > 0 && fatia.Valor < total * 0.05) {
            outros.Valor += fatia.Valor;
            temOutros = true;
        } else {
            fatias.append(fatia);
        }
    }
    if (temOutros)
        fatias.append(outros);
    return fatias;
}

// ---- Export

QString NomeCampoExportacao(const QString &caption)
{
    // The cut comes before the replacement: "Data de Emissão do Pedido" becomes "Data de Emissao",
    // then "Data_de_Emissao".
    QString nome = NoAccentsANSI(caption).left(15);
    for (QChar &c : nome) {
        const bool valido = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!valido)
            c = u'_';
    }
    return nome;
}

bool TextoPermitido(const QList<TColunaResultado> &colunas)
{
    // An empty list passes, as none_of is true for it.
    return std::none_of(colunas.begin(), colunas.end(), [](const TColunaResultado &c) {
        return c.Classe == TClasseColuna::Decimal || c.Classe == TClasseColuna::Memo
            || c.Classe == TClasseColuna::Binario;
    });
}

void ExportarResultado(const TConjuntoDados &resultado, const QList<TConfigCampo> &campos, const QString &arquivo)
{
    // Field positions of the exported columns, parallel to Titulos. Rows are read through it, so
    // titles and cells stay aligned when a binary field is skipped.
    QList<int> colunas;
    TDadosGrade dados;
    for (int i = 0; i < resultado.Campos().size(); ++i) {
        const TCampo &campo = resultado.Campos().at(i);
        if (campo.Tipo == QMetaType::QByteArray)
            continue;
        const TConfigCampo *config = moni_ConfigDe(campos, campo.Nome);
        colunas.append(i);
        dados.Titulos.append(NomeCampoExportacao(config && !config->Caption.isEmpty() ? config->Caption : campo.Nome));
    }
    for (int linha = 0; linha < resultado.rowCount(); ++linha) {
        QStringList textos;
        QVariantList valores;
        for (const int coluna : colunas) {
            valores.append(resultado.index(linha, coluna).data(Qt::EditRole));
            textos.append(TextoCelula(valores.last()));
        }
        dados.Linhas.append(textos);
        dados.Valores.append(valores);
    }
    // Only the last extension counts, in upper or lower case; any other than "csv" gives XLSX.
    const bool csv = QFileInfo(arquivo).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    GravarArquivoExportado(arquivo, csv ? ConteudoCSV(dados, u';') : ConteudoXLSX(dados));
}

// ---- The list report

TQReport1_Monitor_Consulta::TQReport1_Monitor_Consulta(QString modulo, QList<TSentencaSQL> sentencas)
    : FModulo(std::move(modulo))
    , FSentencas(std::move(sentencas))
{
    ReportTitle = QStringLiteral("Relatório de Pesquisas");
}

void TQReport1_Monitor_Consulta::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    const QFont negrito = FonteRelatorio(9, true);
    pagina.Texto(QRectF(area.left(), area.top(), 60, 5), QStringLiteral("Módulo: ") + FModulo, negrito);
    // The headings start 6 below the top and are 5 high, ending at 11, within the 12 that
    // AlturaTitulosColunas reserves. The offsets 0, 72 and 144 are repeated in DesenharDetalhe and
    // must change together with it.
    const double y = area.top() + 6;
    pagina.Texto(QRectF(area.left(), y, 70, 5), QStringLiteral("Aplicação"), negrito);
    pagina.Texto(QRectF(area.left() + 72, y, 70, 5), QStringLiteral("Descrição"), negrito);
    pagina.Texto(QRectF(area.left() + 144, y, area.width() - 144, 5), QStringLiteral("Campo-chave"), negrito);
}

void TQReport1_Monitor_Consulta::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    // at() needs a valid index, so FimDosRegistros has to be false when a row is drawn.
    const TSentencaSQL &s = FSentencas.at(FAtual);
    const QFont fonte = FonteRelatorio(9);
    pagina.Texto(QRectF(area.left(), area.top(), 70, area.height()), s.Aplicacao, fonte);
    pagina.Texto(QRectF(area.left() + 72, area.top(), 70, area.height()), s.Descricao, fonte);
    pagina.Texto(QRectF(area.left() + 144, area.top(), area.width() - 144, area.height()), s.CampoChave, fonte);
}
