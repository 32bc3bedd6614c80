// The bokeh sprites: each quad of the cached grid stands for one pixel of "_BokehInfo" (its
// second coordinates are the pixel's corner, its first the quad's corner) and becomes a sprite of
// "_MainTex" round that pixel, "_SpriteSize".xy times the pixel's circle (alpha) across, in the
// pixel's colour times "_Intensity", added to the target; a pixel without bokeh (alpha 0) makes a
// quad of no size.
Shader "Hidden/ImageEffects/DepthOfFieldBokeh" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend One One
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform sampler2D _BokehInfo;
uniform highp vec4 _BokehInfo_TexelSize;
uniform highp vec4 _SpriteSize;
uniform highp float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  highp vec2 pixel = _glesMultiTexCoord1.xy + _BokehInfo_TexelSize.xy * 0.5;
  lowp vec4 info = texture2DLod (_BokehInfo, pixel, 0.0);
  highp vec2 corner = _glesMultiTexCoord0.xy - 0.5;
  gl_Position = vec4 (pixel * 2.0 - 1.0 + corner * _SpriteSize.xy * info.a, 0.0, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = vec4 (info.rgb * _Intensity, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform sampler2D _BokehInfo;
uniform highp vec4 _BokehInfo_TexelSize;
uniform highp vec4 _SpriteSize;
uniform highp float _Intensity;
out highp vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main ()
{
  highp vec2 pixel = _glesMultiTexCoord1.xy + _BokehInfo_TexelSize.xy * 0.5;
  lowp vec4 info = textureLod (_BokehInfo, pixel, 0.0);
  highp vec2 corner = _glesMultiTexCoord0.xy - 0.5;
  gl_Position = vec4 (pixel * 2.0 - 1.0 + corner * _SpriteSize.xy * info.a, 0.0, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = vec4 (info.rgb * _Intensity, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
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
