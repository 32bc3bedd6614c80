// Textures drawn without blending their own alpha: the texture's colour times the vertex colour,
// opaque inside the clip.
// The clip coordinate is the GUI clip matrix times the vertex position in the clip's space
// (view x position); the clip texture's alpha, 0 outside the visible clip rectangle, scales the
// output's alpha, so nothing outside the clip changes. Unlit, both faces, always in front,
// without writing depth.
Shader "Hidden/Internal-GUITextureBlit" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Overlay" "IgnoreProjector" = "True" "RenderType" = "Overlay" }
		Pass {
			Cull Off Lighting Off ZWrite Off ZTest Always
			Fog { Mode Off }
			Blend SrcAlpha OneMinusSrcAlpha
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main ()
{
  vec4 c = xlv_COLOR * texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragData[0] = vec4 (c.rgb, texture2D (_GUIClipTexture, xlv_TEXCOORD1).a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
out mediump vec4 _glesFragColor;
void main ()
{
  vec4 c = xlv_COLOR * texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (c.rgb, texture (_GUIClipTexture, xlv_TEXCOORD1).a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D SetTexture 1 [_GUIClipTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D SetTexture 1 [_GUIClipTexture] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
