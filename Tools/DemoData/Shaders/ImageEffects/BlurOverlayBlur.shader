// One glow blur pass: the sum of the four taps times "_Color".a (0.25 gives their mean, more
// spreads a brighter glow).
Shader "Hidden/ImageEffects/BlurOverlayBlur" {
	Properties {
		_Color ("Spread weight", Color) = (1, 1, 1, 0.25)
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					Bind "texcoord2" TexCoord2
					Bind "texcoord3" TexCoord3
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
attribute vec4 _glesMultiTexCoord2;
attribute vec4 _glesMultiTexCoord3;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord2.xy;
  xlv_TEXCOORD3 = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main ()
{
  lowp vec4 sum = texture2D (_MainTex, xlv_TEXCOORD0) + texture2D (_MainTex, xlv_TEXCOORD1)
                + texture2D (_MainTex, xlv_TEXCOORD2) + texture2D (_MainTex, xlv_TEXCOORD3);
  gl_FragColor = sum * _Color.a;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					Bind "texcoord2" TexCoord2
					Bind "texcoord3" TexCoord3
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
in vec4 _glesMultiTexCoord2;
in vec4 _glesMultiTexCoord3;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
out highp vec2 xlv_TEXCOORD2;
out highp vec2 xlv_TEXCOORD3;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord2.xy;
  xlv_TEXCOORD3 = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
in highp vec2 xlv_TEXCOORD2;
in highp vec2 xlv_TEXCOORD3;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 sum = texture (_MainTex, xlv_TEXCOORD0) + texture (_MainTex, xlv_TEXCOORD1)
                + texture (_MainTex, xlv_TEXCOORD2) + texture (_MainTex, xlv_TEXCOORD3);
  _glesFragColor = sum * _Color.a;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
